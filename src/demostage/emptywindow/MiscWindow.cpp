/*
 * Shows a blank white window with a menu bar it draws itself and a one-item drop-down under each
 * title. run passes each event to handle, and a false answer ends the loop; keyDown, click and
 * command hand that same answer back. m_openMenu is the index of the open menu in kMenus, or
 * kNoMenu. The menus exist only as pixels, so a change of m_openMenu has to be followed by paint,
 * which draws into the window surface through Cairo and Pango.
 */
#include "MiscWindow.h"

#include <SDL.h>
#include <cairo.h>
#include <pango/pangocairo.h>

namespace {

constexpr int kMenuBarHeight = 20;
constexpr int kMenuItemHeight = 22;
constexpr int kMenuWidth = 120;
constexpr const char* kFont = "DejaVu Sans 9";

// One title with its single item. m_left and m_right bound the title in the bar, m_right excluded,
// and the drop-down starts at m_left as well. The keys are lower case because SDL's key codes for
// letters are.
struct Menu {
    const char* m_title; // Pango markup, the mnemonic underlined
    char m_titleKey;     // Alt + this key opens the menu
    int m_left;
    int m_right;
    const char* m_item;
    char m_itemKey;
    int m_command;
};

constexpr Menu kMenus[] = {
    {"<u>F</u>ile", 'f', 0, 40, "E<u>x</u>it", 'x', MiscWindow::kExitCommand},
    {"<u>H</u>elp", 'h', 40, 84, "<u>A</u>bout ...", 'a', MiscWindow::kAboutCommand},
};
// Must match the number of entries in kMenus, as the loops over the menus rely on it.
constexpr int kMenuCount = 2;

// 32-bit pixels with blue in the low byte: what Cairo draws into directly.
bool IsXrgb(Uint32 format) {
    // The two formats differ only in the top byte, which CAIRO_FORMAT_RGB24 ignores.
    return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

// Draws markup in black with the top left corner of the layout at x, y. The layout keeps its own
// copy of the font description, so that can be freed at once.
void Text(cairo_t* cr, const char* markup, double x, double y) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string(kFont);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_markup(layout, markup, -1);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

} // namespace

MiscWindow::~MiscWindow() {
    if (m_window)
        SDL_DestroyWindow(m_window);
    if (m_videoStarted)
        SDL_Quit();
}

bool MiscWindow::create(std::string& error) {
    // A software window surface is all a small 2D picture needs, and it keeps GPU drivers out of the process.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Set before the window is made, so the destructor calls SDL_Quit even if SDL_CreateWindow
    // fails.
    m_videoStarted = true;
    m_window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640, 480,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!m_window) {
        error = SDL_GetError();
        return false;
    }
    paint();
    return true;
}

int MiscWindow::run() {
    SDL_Event event;
    // SDL_WaitEvent gives 0 only on an error, which ends the loop with the same exit code as a
    // normal close.
    while (SDL_WaitEvent(&event) != 0) {
        if (!handle(event))
            return 0;
    }
    return 0;
}

bool MiscWindow::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        return false;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            return false;
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            paint();
        return true;
    case SDL_KEYDOWN:
        return keyDown(event);
    case SDL_MOUSEBUTTONUP:
        // The short circuit answers true for the other buttons, so click runs for the left one
        // only.
        return event.button.button != SDL_BUTTON_LEFT || click(event.button.x, event.button.y);
    default:
        return true;
    }
}

bool MiscWindow::command(int id) {
    if (id == kExitCommand)
        return false;
    if (id == kAboutCommand)
        showAbout();
    return true;
}

bool MiscWindow::keyDown(const SDL_Event& event) {
    const SDL_Keycode key = event.key.keysym.sym;
    const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
    // Tested before the open menu, so the shortcut also works while one is down. The menu is
    // closed and painted away first because the message box blocks until it is dismissed.
    if (alt && (key == SDLK_SLASH || key == SDLK_QUESTION)) {
        m_openMenu = kNoMenu;
        paint();
        return command(kAboutCommand);
    }
    // While a menu is open, a key that gets here closes it, and only Return or the item's key also
    // runs the command: Alt+F and then X exits. The entry is looked up before m_openMenu is reset,
    // as the index is lost after that.
    if (m_openMenu != kNoMenu) {
        const Menu& menu = kMenus[m_openMenu];
        m_openMenu = kNoMenu;
        paint();
        if (key == SDLK_RETURN || key == menu.m_itemKey)
            return command(menu.m_command);
        return true;
    }
    for (int index = 0; index < kMenuCount; ++index) {
        if (alt && key == kMenus[index].m_titleKey) {
            m_openMenu = index;
            paint();
        }
    }
    return true;
}

int MiscWindow::menuAt(int x, int y) const {
    if (y < 0 || y >= kMenuBarHeight)
        return kNoMenu;
    for (int index = 0; index < kMenuCount; ++index) {
        if (x >= kMenus[index].m_left && x < kMenus[index].m_right)
            return index;
    }
    return kNoMenu;
}

bool MiscWindow::click(int x, int y) {
    const int open = m_openMenu;
    m_openMenu = kNoMenu;
    if (open != kNoMenu) {
        const Menu& menu = kMenus[open];
        // The item lies right below the bar and may be wider than its title: for Help it covers x
        // 40 to 159 and y 20 to 41.
        const bool onItem = x >= menu.m_left && x < menu.m_left + kMenuWidth && y >= kMenuBarHeight &&
                            y < kMenuBarHeight + kMenuItemHeight;
        // Takes the closed menu off the screen before a command that may block in a message box.
        paint();
        if (onItem)
            return command(menu.m_command);
    }
    const int title = menuAt(x, y);
    // A click on the title of the menu that was open leaves it closed; a click on the other title
    // switches to that menu.
    if (title != kNoMenu && title != open)
        m_openMenu = title;
    paint();
    return true;
}

void MiscWindow::showAbout() {
    // The two flags let both Return and Escape press the only button, so there is no choice to
    // read back from pressed.
    const SDL_MessageBoxButtonData ok{
        SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "OK"};
    const SDL_MessageBoxData about{
        SDL_MESSAGEBOX_INFORMATION, m_window, "About Q7Misc", "Q7Misc, Version 1.0", 1, &ok, nullptr};
    int pressed = 0;
    SDL_ShowMessageBox(&about, &pressed);
}

void MiscWindow::paint() {
    SDL_Surface* target = SDL_GetWindowSurface(m_window);
    // The lock is tried last, so none of these early returns leaves the surface locked.
    if (!target || !IsXrgb(target->format->format) || SDL_LockSurface(target) != 0)
        return;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(target->pixels), CAIRO_FORMAT_RGB24, target->w, target->h, target->pitch);
    cairo_t* cr = cairo_create(surface);
    // The client area stays empty: only the window colour.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    paintMenuBar(cr, target->w);
    // The context and the surface write into SDL's pixels, so both must be gone before the unlock.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    SDL_UnlockSurface(target);
    SDL_UpdateWindowSurface(m_window);
}

void MiscWindow::paintMenuBar(cairo_t* cr, int width) {
    cairo_set_source_rgb(cr, 0.94, 0.94, 0.94);
    cairo_rectangle(cr, 0, 0, width, kMenuBarHeight);
    cairo_fill(cr);
    for (int index = 0; index < kMenuCount; ++index) {
        const Menu& menu = kMenus[index];
        if (index == m_openMenu) {
            cairo_set_source_rgb(cr, 0.8, 0.89, 0.97);
            cairo_rectangle(cr, menu.m_left, 0, menu.m_right - menu.m_left, kMenuBarHeight);
            cairo_fill(cr);
        }
        Text(cr, menu.m_title, menu.m_left + 7, 2);
    }
    if (m_openMenu == kNoMenu)
        return;
    const Menu& menu = kMenus[m_openMenu];
    cairo_set_source_rgb(cr, 0.94, 0.94, 0.94);
    cairo_rectangle(cr, menu.m_left, kMenuBarHeight, kMenuWidth, kMenuItemHeight);
    // Keeps the rectangle as the current path, so the stroke below can outline it.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    Text(cr, menu.m_item, menu.m_left + 20, kMenuBarHeight + 3);
}
