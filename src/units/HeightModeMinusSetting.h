#pragma once

// [Test] AllowMinusSignInHeightMode of the INI file: whether the editors that drop the minus sign in
// height mode keep it. Read once per editor class, at its first check, and kept.
class HeightModeMinusSetting {
public:
    enum class EditorClass { Linear, DistanceOrFormula, MassOrFormula, WholeOrFormula, Count };

    static bool minusAllowed(EditorClass editorClass);
    // Forgets what every class read, so the next check reads the file again. For tests.
    static void forget();
};
