#pragma once

// Set when the operator dismisses a modal popup by pressing outside it; a tell step of a running test
// reads it to learn that its message was dismissed.
bool PopupDismissedFlag();
void SetPopupDismissedFlag(bool dismissed);
