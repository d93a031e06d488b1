/*
 * Checks a name and password in one PAM transaction and reduces PAM's status codes to accepted,
 * refused or error. login builds the account name, gives PAM the Converse callback with pointers
 * to both texts, then runs authentication and, if that succeeds, the account check. PAM calls
 * Converse during these steps to collect its answers. The texts are borrowed, so they must stay
 * alive until pam_end.
 */
#include "PamLogin.h"

#include <security/pam_appl.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct Credentials {
    const std::string* user;
    const std::string* password;
};

// PAM releases the answers with free, so the copy has to come from malloc. The extra byte carries
// the terminating NUL; the result is null when memory runs out.
char* CopyForPam(const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Wipes each answer before freeing it, so that a password doesn't linger in released heap memory.
// Entries not yet filled are null from calloc and are skipped, which lets Converse call this
// halfway through its loop.
void FreeResponses(pam_response* responses, int count) {
    for (int i = 0; i < count; ++i) {
        if (responses[i].resp) {
            explicit_bzero(responses[i].resp, std::strlen(responses[i].resp));
            std::free(responses[i].resp);
        }
    }
    std::free(responses);
}

// Answers PAM's questions: the password where input is hidden, the account name where it is shown;
// messages are ignored.
int Converse(int count, const pam_message** messages, pam_response** answer, void* data) {
    if (count <= 0 || count > PAM_MAX_NUM_MSG)
        return PAM_CONV_ERR;
    const Credentials& credentials = *static_cast<const Credentials*>(data);
    auto* responses = static_cast<pam_response*>(std::calloc(count, sizeof(pam_response)));
    if (!responses)
        return PAM_BUF_ERR;
    for (int i = 0; i < count; ++i) {
        const char* text = nullptr;
        switch (messages[i]->msg_style) {
        case PAM_PROMPT_ECHO_OFF:
            text = credentials.password->c_str();
            break;
        case PAM_PROMPT_ECHO_ON:
            text = credentials.user->c_str();
            break;
        case PAM_ERROR_MSG:
        case PAM_TEXT_INFO:
            // The entry stays zeroed but keeps its place, as PAM expects one response for each
            // message, at the same index.
            continue;
        default:
            FreeResponses(responses, count);
            return PAM_CONV_ERR;
        }
        responses[i].resp = CopyForPam(text);
        if (!responses[i].resp) {
            FreeResponses(responses, count);
            return PAM_BUF_ERR;
        }
    }
    *answer = responses;
    return PAM_SUCCESS;
}

// PAM calls this in place of its own sleep once it is set as the PAM_FAIL_DELAY item, so an empty
// body means no wait.
void NoFailDelay(int /*status*/, unsigned int /*delayMicroseconds*/, void* /*data*/) {}

bool HoldsNul(const std::string& text) {
    return text.find('\0') != std::string::npos;
}

} // namespace

int PamLogin::login(const std::string& user, const std::string& password, const std::string& domain) {
    return login(user, password, domain, Options());
}

int PamLogin::login(const std::string& user, const std::string& password, const std::string& domain,
                    const Options& options) {
    // PAM takes C strings, which end at the first NUL: a password of "abc", a NUL and "x" would be
    // checked as just "abc".
    if (user.empty() || HoldsNul(user) || HoldsNul(password) || HoldsNul(domain))
        return kRefused;
    const std::string account = domain.empty() ? user : user + "@" + domain;
    const Credentials credentials{&account, &password};
    const pam_conv conversation{Converse, const_cast<Credentials*>(&credentials)};

    pam_handle_t* handle = nullptr;
    int status = pam_start(options.service.c_str(), account.c_str(), &conversation, &handle);
    if (status != PAM_SUCCESS)
        return kError;
    if (!options.failDelay)
        pam_set_item(handle, PAM_FAIL_DELAY, reinterpret_cast<const void*>(&NoFailDelay));

    // The flag makes PAM refuse an account that has no password instead of letting it in.
    status = pam_authenticate(handle, PAM_DISALLOW_NULL_AUTHTOK);
    if (status == PAM_SUCCESS)
        status = pam_acct_mgmt(handle, PAM_DISALLOW_NULL_AUTHTOK);
    pam_end(handle, status);

    // Verdicts on the account or its password are refusals, including a password that has expired
    // and must be changed first. Other codes become an error, so a caller can tell a failing PAM
    // from a wrong password.
    switch (status) {
    case PAM_SUCCESS:
        return kAccepted;
    case PAM_AUTH_ERR:
    case PAM_USER_UNKNOWN:
    case PAM_CRED_INSUFFICIENT:
    case PAM_MAXTRIES:
    case PAM_ACCT_EXPIRED:
    case PAM_NEW_AUTHTOK_REQD:
    case PAM_PERM_DENIED:
        return kRefused;
    default:
        return kError;
    }
}
