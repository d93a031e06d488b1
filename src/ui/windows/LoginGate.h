#pragma once

// Whether the security manager's current user logged in or was only chosen. A user button of the
// start-up login makes its user current before any password was checked; until a login page's check
// accepted, only the login pages may follow one another and the keys that need a logged-in user
// refuse. An automatic login at start-up counts as logged in, as no login page was shown before it.
// GUI thread only.
class LoginGate {
public:
    // The current user is set and no login page showed since the last accepted check.
    static bool isAuthenticated();
    // A login page shows: whoever is current is only chosen.
    static void beginLogin();
    // The page's check accepted the current user.
    static void accept();
    // As at start-up. For tests.
    static void reset();
};
