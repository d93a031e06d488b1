#pragma once

#include <string>

// The operating-system login: checks an account name and password with PAM (authentication, then the
// account's own rules such as expiry). Texts are UTF-8. Blocks while PAM works, including the delay PAM
// adds after a wrong password.
//
// The service is "vantrel" (/etc/pam.d/vantrel when installed, else PAM's "other"). A program that does
// not run as root can, through the usual pam_unix set-up, check only the password of its own user.
class PamLogin {
public:
    // What `login` answers.
    static constexpr int kAccepted = 1;
    static constexpr int kRefused = 0;
    static constexpr int kError = -1; // PAM could not be started or failed on its own

    struct Options {
        std::string service = "vantrel";
        // False only in tests that check many refusals: PAM's delay after a failure is then skipped.
        bool failDelay = true;
    };

    // An empty domain checks the account name as it is; any other checks "name@domain", the form of
    // directory accounts on Linux. An empty name or a name or password holding a NUL is refused.
    static int login(const std::string& user, const std::string& password, const std::string& domain);
    static int login(const std::string& user, const std::string& password, const std::string& domain,
                     const Options& options);
};
