#pragma once

#include "PasswordPage.h"

#include <cstdint>

// The service reset for an operator who cannot log in: the distributor account becomes the current user,
// the page shows a six-digit challenge, and the response that the service computes from it opens the
// main screen as that account. A new challenge on every visit.
//
// The response is (challenge * multiplier mod modulus) * second multiplier, computed in 64 bits: the
// products leave the 32-bit range, where signed arithmetic would be undefined. The three numbers are the
// installation's ([Security] "ResetMultiplier", "ResetModulus", "ResetResponseMultiplier"); the service
// tool that hands out responses uses the same three.
class FormResetPassword : public PasswordPage {
public:
    // Challenges run from here to here plus the C generator's 32767.
    static constexpr std::int32_t kChallengeOffset = 100000;

    FormResetPassword();
    ~FormResetPassword() override;

    void build() override;
    Window createInstance() override;

    // A typed response that is not a whole number, or not the expected one, changes nothing.
    void checkResetResponse();
    // The response that belongs to the challenge under the installation's three numbers.
    static std::int64_t expectedResponse(std::int32_t challenge);

    std::int32_t challenge() const { return m_challenge; }
    const SmartCountedPtr<ZendalData>& response() const { return m_response; }
    SmartCountedPtr<ZendalEditing> passwordEditor() const override { return m_responseEditor; }

protected:
    void check() override { checkResetResponse(); }

private:
    SmartCountedPtr<ZendalData> m_response;
    SmartCountedPtr<ZendalEditing> m_responseEditor;
    std::int32_t m_challenge = 0;
};
