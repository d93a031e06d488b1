/*
 * Supplies callable fallback bodies for the drawing surface, so a derived class can override just
 * the operations it supports while the rest still link and return. Calls arrive by virtual
 * dispatch, and those that are not overridden end here without touching the surface, the clip, the
 * transform or the origin. None of these bodies calls another, so overriding one operation does
 * not switch on its relatives: a derived drawText leaves drawTextCentred blank until that is
 * overridden too.
 */
#include "NimbralOSDeviceContext.h"

// Every operation draws nothing and every query answers 0; counted pointers and texts taken by value
// are released on return.

NimbralOSDeviceContext::~NimbralOSDeviceContext() = default;

// ---- pixels, lines and outlines

int NimbralOSDeviceContext::pixelBrightness(int, int) {
    // Fixed answer with no surface read: even straight after setPixel the result is still 0.
    return 0;
}
void NimbralOSDeviceContext::setPixel(int, int, NimbralOSColor) {}
void NimbralOSDeviceContext::drawLine(int, int, int, int, NimbralOSColor) {}
// Does not fall back to drawLine, so a class that overrides the plain line alone still shows
// nothing for a dashed one.
void NimbralOSDeviceContext::drawDashedLineSmooth(int, int, int, int, NimbralOSColor) {}
void NimbralOSDeviceContext::drawFrame(int, int, int, int, NimbralOSColor) {}
void NimbralOSDeviceContext::drawSunkenFrame(int, int, int, int, NimbralOSColor) {}
// The parameter types must stay in step with the header, down to the trailing int after the
// colour; otherwise this defines a member the class does not declare and the build stops.
void NimbralOSDeviceContext::drawRoundRectSmooth(int, int, int, int, int, NimbralOSColor, int) {}
void NimbralOSDeviceContext::drawCircleSmooth(int, int, int, NimbralOSColor) {}
void NimbralOSDeviceContext::drawArc(int, int, int, int, int, int, NimbralOSColor) {}
void NimbralOSDeviceContext::drawRectangle(int, int, int, int, NimbralOSColor) {}
void NimbralOSDeviceContext::drawCapsuleSmooth(int, int, int, int, NimbralOSColor) {}
void NimbralOSDeviceContext::drawEllipse(int, int, int, int, NimbralOSColor) {}
void NimbralOSDeviceContext::fillEllipse(int, int, int, int, NimbralOSColor) {}

// ---- pictures

void NimbralOSDeviceContext::drawImage(const SmartCountedPtr<NimbralOSImage>&, int, int, int, int, bool) {}
// The icon comes by const reference and is not examined, so an empty pointer passes through here;
// an override that draws has to test for one.
void NimbralOSDeviceContext::drawIcon(const SmartCountedPtr<NimbralOSIcon>&, int, int, int, int) {}

// ---- text

int NimbralOSDeviceContext::drawTextTwoStyles(int, int, int, int, NimbralOSColor, const std::wstring&, Style,
                                              Style) {
    // No text is looked at, so "abc" and an empty string give the same 0.
    return 0;
}
int NimbralOSDeviceContext::drawTextTwoStylesCentred(int, int, int, int, NimbralOSColor, const std::wstring&,
                                                     Style, Style) {
    // Answers on its own rather than through drawTextTwoStyles; a derived class whose two results
    // should agree has to override both.
    return 0;
}
void NimbralOSDeviceContext::drawSignedText(int, int, int, int, NimbralOSColor, const std::wstring&, Style,
                                            int, bool) {}
void NimbralOSDeviceContext::drawSignedTextCentred(int, int, int, int, NimbralOSColor, const std::wstring&,
                                                   Style, int) {}
void NimbralOSDeviceContext::drawSignedTextImage(int, int, int, int, NimbralOSColor, const std::wstring&,
                                                 Style, int, bool) {}
void NimbralOSDeviceContext::drawSignedTextCentredAlt(int, int, int, int, NimbralOSColor, const std::wstring&,
                                                      Style, int) {}
// The key is not resolved to a text here, so a known and an unknown key behave alike. The other
// phrase operations below do the same and do not forward to their text counterparts.
void NimbralOSDeviceContext::drawPhrase(int, int, int, int, NimbralOSColor, const ZendalDataGuid&, Style) {}
void NimbralOSDeviceContext::drawText(int, int, int, int, NimbralOSColor, const std::wstring&, Style) {}
void NimbralOSDeviceContext::drawTextPlain(int, int, int, int, NimbralOSColor, const std::wstring&) {}
void NimbralOSDeviceContext::drawTextLeft(int, int, int, int, NimbralOSColor, const std::wstring&, Style) {}
void NimbralOSDeviceContext::drawTextFitted(int, int, int, int, NimbralOSColor, const std::wstring&, Style) {}
void NimbralOSDeviceContext::drawTextFittedCentred(int, int, int, int, NimbralOSColor, const std::wstring&,
                                                   Style) {}
void NimbralOSDeviceContext::drawFractionFittedCentred(int, int, int, int, NimbralOSColor,
                                                       const std::wstring&, Style) {}
void NimbralOSDeviceContext::drawPhraseCentred(int, int, int, int, NimbralOSColor, const ZendalDataGuid&,
                                               Style) {}
void NimbralOSDeviceContext::drawTextCentred(int, int, int, int, NimbralOSColor, const std::wstring&, Style) {
}
void NimbralOSDeviceContext::drawTextShrunk(int, int, int, int, NimbralOSColor, const std::wstring&, Style) {}
void NimbralOSDeviceContext::drawTextWrapped(int, int, int, int, NimbralOSColor, const std::wstring&, Style,
                                             bool) {}
void NimbralOSDeviceContext::drawPhraseWrapped(int, int, int, int, NimbralOSColor, const ZendalDataGuid&,
                                               Style, bool) {}
void NimbralOSDeviceContext::drawEditText(int, int, int, int, int, NimbralOSColor, const std::wstring&, Style,
                                          bool) {}
void NimbralOSDeviceContext::drawTextRight(int, int, int, int, NimbralOSColor, const std::wstring&, Style) {}
// The last string is taken by value, so the parameter is built before the call and destroyed after
// it, although this body ignores it; the callee may change its copy without affecting the caller's
// string.
void NimbralOSDeviceContext::drawNumberText(int, int, int, int, NimbralOSColor, const std::wstring&, Style,
                                            int, std::wstring) {}
void NimbralOSDeviceContext::drawTextShrunkRight(int, int, int, int, NimbralOSColor, const std::wstring&,
                                                 Style) {}
int NimbralOSDeviceContext::drawTextBlock(int, int, int, int, NimbralOSColor, const std::wstring&, Style) {
    return 0;
}
int NimbralOSDeviceContext::drawPhraseBlock(int, int, int, int, NimbralOSColor, const ZendalDataGuid&,
                                            Style) {
    // Independent of drawTextBlock: overriding that one alone leaves phrase blocks undrawn and
    // their result at 0.
    return 0;
}

// ---- fills

void NimbralOSDeviceContext::fillRect(int, int, int, int, NimbralOSColor) {}
void NimbralOSDeviceContext::fillRoundRectSmooth(int, int, int, int, int, NimbralOSColor) {}
// A derived class without gradients gets no plain fill instead; to have one, it must override this
// and call fillRoundRectSmooth itself.
void NimbralOSDeviceContext::fillRoundRectGradient(int, int, int, int, int, NimbralOSColor, NimbralOSColor,
                                                   double) {}
void NimbralOSDeviceContext::fillGlossBar(int, int, int, int, int) {}
void NimbralOSDeviceContext::fillCircleSmooth(int, int, int, NimbralOSColor) {}
void NimbralOSDeviceContext::fillTriangle(int, int, int, int, int, int, NimbralOSColor) {}
void NimbralOSDeviceContext::drawCross(int, int, int, int, NimbralOSColor) {}

// ---- clipping

void NimbralOSDeviceContext::clipToRect(int, int, int, int) {}
void NimbralOSDeviceContext::clipToEllipse(int, int, int, int) {}
void NimbralOSDeviceContext::clipToRoundRect(int, int, int, int, int) {}
// No clip is kept here, so the order of clearClip, saveClip and restoreClip has no effect in the
// base. A class that overrides saveClip needs a matching restoreClip, or the clip it saved is not
// brought back.
void NimbralOSDeviceContext::clearClip() {}
void NimbralOSDeviceContext::saveClip() {}
void NimbralOSDeviceContext::restoreClip() {}

// ---- the window's own surface

std::uintptr_t NimbralOSDeviceContext::acquireWindowDc() {
    // 0 stands for no handle, which leaves releaseWindowDc nothing to give back.
    return 0;
}
void NimbralOSDeviceContext::releaseWindowDc() {}

// ---- text widths

int NimbralOSDeviceContext::textWidthAt(Style, int, const std::wstring&, int) {
    return 0;
}
int NimbralOSDeviceContext::textWidth(Style, const std::wstring&, int) {
    return 0;
}
int NimbralOSDeviceContext::charsWidth(Style, const wchar_t*, int) {
    // Neither the pointer nor the count is used here, but an override that measures needs at least
    // that many readable characters.
    return 0;
}
int NimbralOSDeviceContext::textWidthPlain(const std::wstring&, int) {
    return 0;
}
int NimbralOSDeviceContext::charsWidthPlain(const wchar_t*, int) {
    // Shares no helper with textWidthPlain, so the string and raw-pointer forms agree in a derived
    // class just when both are overridden alike.
    return 0;
}
int NimbralOSDeviceContext::signedTextWidth(Style, const std::wstring&, int) {
    return 0;
}

// ---- bands

void NimbralOSDeviceContext::fillShadedBand(int, int, int, int, NimbralOSColor, int, int, int) {}
void NimbralOSDeviceContext::fillToolbarBand(int, int, int, int, NimbralOSColor) {}

std::uintptr_t NimbralOSDeviceContext::nativeHandle(int) {
    // The selector is ignored: 0, 1 and 7 each yield 0, so the result does not tell whether the
    // selector was a valid one.
    return 0;
}

// These three hold no matrix: after setTransform(2, 0, 0, 2, 0, 0) nothing is scaled and
// restoreTransform has nothing to bring back. Override them together, or the scaling set for one
// drawing would carry over into the next.
void NimbralOSDeviceContext::saveTransform() {}
void NimbralOSDeviceContext::setTransform(double, double, double, double, double, double) {}
void NimbralOSDeviceContext::restoreTransform() {}
