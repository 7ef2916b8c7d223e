// The help viewer: a captioned top-level window showing one topic, its
// title and its text word-wrapped, scrolled by keys, the wheel and its
// scroll bar.
#include "platform/user/help/help_viewer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/platform.h"
#include "platform/user/controls/control_painting.h"
#include "platform/user/help/help.h"
#include "platform/user/help/help_file.h"
#include "platform/user/windows/compositor.h"
#include "platform/user/windows/window_class.h"

namespace user {

namespace {

constexpr int margin = 8;
constexpr int lineStep = 16;
constexpr int wheelLines = 3;  // a notch of the wheel, as on other desktops

// The state of the one viewer. An empty window means closed, and topic is an index into topics, so
// the two must change together. The fonts are made in openWindow and deleted when the window is
// destroyed.
struct HelpViewer {
    HWND window;
    std::vector<HelpTopic> topics;
    std::size_t topic = 0;
    int scroll = 0;
    int contentHeight = 0;  // of the last paint
    HFONT titleFont;
    HFONT textFont;
};

HelpViewer viewer;

// The parts of the scroll bar in client coordinates. While shown is false the rectangles are
// empty.
struct Bar {
    bool shown = false;
    RECT whole{};
    RECT up{};
    RECT down{};
    RECT thumb{};
};

int clientHeight() {
    RECT client;
    GetClientRect(viewer.window, &client);
    return client.bottom;
}

// Rests on the height the last paint measured, so it is 0 before the first paint and nothing
// scrolls until then.
int maxScroll() {
    return std::max(0, viewer.contentHeight - clientHeight());
}

// Both paint and click work the bar out here from the same state, so a click meets the parts as
// they were drawn.
Bar barLayout() {
    Bar bar;
    RECT client;
    GetClientRect(viewer.window, &client);
    if (maxScroll() == 0) {
        return bar;
    }
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    // In a very low window the arrows shrink to half its height each, so that they do not overlap.
    const int arrow = std::min<int>(width, client.bottom / 2);
    const int left = client.right - width;
    bar.shown = true;
    bar.whole = rectOf(left, 0, client.right, client.bottom);
    bar.up = rectOf(left, 0, client.right, arrow);
    bar.down = rectOf(left, client.bottom - arrow, client.right, client.bottom);
    const int track = client.bottom - 2 * arrow - width;
    // Maps the scroll range to the track the thumb's top can move along. With a height of 400, a
    // width of 16 and scroll 300 of 600, the track is 352 and the thumb starts at 16 + 176 = 192.
    // maxScroll() can divide here because 0 returned early.
    const int thumbTop = arrow + std::max(0, track) * viewer.scroll / maxScroll();
    bar.thumb = rectOf(left, thumbTop, client.right, thumbTop + width);
    return bar;
}

// Keys, wheel and bar clicks scroll through here, so they may ask for offsets out of range.
// Nothing is repainted when the offset stays the same, as at either end.
void scrollTo(int offset) {
    const int wanted = std::clamp(offset, 0, maxScroll());
    if (wanted != viewer.scroll) {
        viewer.scroll = wanted;
        InvalidateRect(viewer.window, nullptr, TRUE);
    }
}

// Draws the topic from y (negative when scrolled) and returns the height
// it takes.
int drawTopic(HDC dc, const HelpTopic& topic, int width, int y) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SelectObject(dc, viewer.titleFont);
    // The bottom lies far below the window so that DrawText can wrap as many lines as it needs.
    // Its return value, the height, then places the text under the title.
    RECT title = rectOf(margin, y + margin, width - margin, y + 32767);
    const int titleHeight =
        DrawText(dc, topic.title.c_str(), -1, &title, DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, viewer.textFont);
    const int textTop = y + margin + titleHeight + margin;
    RECT text = rectOf(margin, textTop, width - margin, y + 32767);
    const int textHeight = DrawText(dc, topic.text.c_str(), -1, &text, DT_WORDBREAK | DT_NOPREFIX);
    // y cancels out, so the height does not depend on the scroll offset. A title of 20 and a text
    // of 300 give 8 + 20 + 8 + 300 + 8 = 344.
    return textTop - y + textHeight + margin;
}

void paintBar(HDC dc, const Bar& bar) {
    fillColour(dc, bar.whole, RGB(224, 224, 224));
    drawButtonBox(dc, bar.up, false);
    drawArrowGlyph(dc, bar.up, true);
    drawButtonBox(dc, bar.down, false);
    drawArrowGlyph(dc, bar.down, false);
    drawButtonBox(dc, bar.thumb, false);
}

// The order matters: drawing the topic measures contentHeight, that sets the scroll limit, and
// only then can the bar be laid out. The bar is painted last, over the background.
LRESULT paint(HWND window) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(window, &ps);
    if (dc && viewer.topic < viewer.topics.size()) {
        RECT client;
        GetClientRect(window, &client);
        fillColour(dc, client, GetSysColor(COLOR_WINDOW));
        // The bar's width is kept free even when no bar shows. Otherwise the text would wrap
        // differently with and without it, and the height could change with the bar.
        const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
        const HGDIOBJ previous = SelectObject(dc, viewer.textFont);
        viewer.contentHeight =
            drawTopic(dc, viewer.topics[viewer.topic], client.right - barWidth, -viewer.scroll);
        SelectObject(dc, previous);
        // Until this paint, scrollTo was limited by the height of an earlier one, so the offset
        // may now be past the end.
        viewer.scroll = std::min(viewer.scroll, maxScroll());
        if (const Bar bar = barLayout(); bar.shown) {
            paintBar(dc, bar);
        }
    }
    // Called even when nothing was drawn, since a BeginPaint must be matched by an EndPaint.
    EndPaint(window, &ps);
    return 0;
}

LRESULT key(HWND window, WPARAM key) {
    // A page is one line less than the window, 384 of 400 pixels, so that a line of the old page
    // stays in sight. It is never less than a line.
    const int page = std::max(lineStep, clientHeight() - lineStep);
    switch (key) {
        case VK_ESCAPE:
            DestroyWindow(window);
            break;
        case VK_UP:
            scrollTo(viewer.scroll - lineStep);
            break;
        case VK_DOWN:
            scrollTo(viewer.scroll + lineStep);
            break;
        case VK_PRIOR:
            scrollTo(viewer.scroll - page);
            break;
        case VK_NEXT:
            scrollTo(viewer.scroll + page);
            break;
        case VK_HOME:
            scrollTo(0);
            break;
        case VK_END:
            scrollTo(maxScroll());
            break;
        default:
            break;
    }
    return 0;
}

LRESULT click(LPARAM lParam) {
    const Bar bar = barLayout();
    // Mouse coordinates are signed 16-bit values, so they are cast before they widen to int.
    const POINT point{static_cast<std::int16_t>(LOWORD(lParam)),
                      static_cast<std::int16_t>(HIWORD(lParam))};
    if (!bar.shown || !PtInRect(&bar.whole, point)) {
        return 0;
    }
    const int page = std::max(lineStep, clientHeight() - lineStep);
    if (PtInRect(&bar.up, point)) {
        scrollTo(viewer.scroll - lineStep);
    } else if (PtInRect(&bar.down, point)) {
        scrollTo(viewer.scroll + lineStep);
    } else if (point.y < bar.thumb.top) {
        // In the track, a click above or below the thumb moves a page that way. A click on the
        // thumb itself does nothing.
        scrollTo(viewer.scroll - page);
    } else if (point.y >= bar.thumb.bottom) {
        scrollTo(viewer.scroll + page);
    }
    return 0;
}

void releaseFonts() {
    DeleteObject(viewer.titleFont);
    DeleteObject(viewer.textFont);
    viewer.titleFont = HFONT();
    viewer.textFont = HFONT();
}

}  // namespace

LRESULT helpViewerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            return paint(window);
        case WM_ERASEBKGND:
            // Reports the background as erased, since paint fills the client area itself.
            return 1;
        case WM_KEYDOWN:
            return key(window, wParam);
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            return click(lParam);
        case WM_MOUSEWHEEL:
            // The low word of wParam is the signed turn. A full notch of WHEEL_DELTA moves 3 * 16
            // = 48 pixels, upwards when positive. Multiplying before dividing keeps part of a
            // notch: half of one moves 24.
            scrollTo(viewer.scroll -
                     static_cast<std::int16_t>(wParam) * wheelLines * lineStep / WHEEL_DELTA);
            return 0;
        case WM_DESTROY:
            // Only the window the viewer knows frees the fonts. The topics stay, so
            // helpViewerContext still answers after a close.
            if (viewer.window == window) {
                releaseFonts();
                viewer.window = HWND();
            }
            return 0;
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}

bool openWindow() {
    const SIZE screen = screenSize();
    const int width = screen.cx * 3 / 5;
    const int height = screen.cy * 2 / 3;
    viewer.window = CreateWindow(helpViewerClassName, "", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                 (screen.cx - width) / 2, (screen.cy - height) / 2, width, height,
                                 HWND(), HMENU(), HINSTANCE(), nullptr);
    if (!viewer.window) {
        return false;
    }
    // Made only once the window exists, so a failed CreateWindow leaves no fonts to release.
    viewer.titleFont = CreateFont(platform::scaledForDpi(16), 0, 0, 0, FW_BOLD, 0, 0, 0,
                                  ANSI_CHARSET, 0, 0, 0, 0, "System");
    viewer.textFont = CreateFont(platform::scaledForDpi(13), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                                 ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    return true;
}

// The first topic with the context wins. Index 0, the index topic, stands for HELP_INDEX and for
// an unknown context, so topics must not be empty.
std::size_t topicFor(UINT command, DWORD context) {
    if (command == HELP_CONTEXT) {
        for (std::size_t index = 0; index < viewer.topics.size(); ++index) {
            if (viewer.topics[index].context == static_cast<long>(context)) {
                return index;
            }
        }
    }
    return 0;
}

// The file is read and parsed before the viewer is touched, so a bad file leaves an open viewer on
// its present topic. An open window is used again, with its fonts.
BOOL show(LPCSTR helpFile, UINT command, DWORD context) {
    const std::optional<std::string> text = readHelpFile(helpFile);
    std::vector<HelpTopic> topics = text ? parseHelpFile(*text) : std::vector<HelpTopic>{};
    if (topics.empty()) {
        return FALSE;
    }
    viewer.topics = std::move(topics);
    if (!IsWindow(viewer.window) && !openWindow()) {
        return FALSE;
    }
    viewer.topic = topicFor(command, context);
    viewer.scroll = 0;
    // The caption is the first topic's title, whichever topic is shown.
    SetWindowText(viewer.window, viewer.topics.front().title.c_str());
    InvalidateRect(viewer.window, nullptr, TRUE);
    ShowWindow(viewer.window, SW_SHOW);
    SetActiveWindow(viewer.window);
    SetFocus(viewer.window);
    return TRUE;
}

// Forgets the state without destroying the window or the fonts. A later WM_DESTROY no longer
// matches viewer.window and leaves the fonts alone.
void clearHelpViewer() {
    viewer = HelpViewer{};
}

// Asks IsWindow so that a handle whose window is gone counts as closed.
HWND helpViewerWindow() {
    return IsWindow(viewer.window) ? viewer.window : HWND();
}

long helpViewerContext() {
    return viewer.topic < viewer.topics.size() ? viewer.topics[viewer.topic].context : -1;
}

int helpViewerScroll() {
    return viewer.scroll;
}

}  // namespace user

// The caller's window is not used. HELP_CONTENTS has the value of HELP_INDEX and takes the same
// case. HELP_QUIT is TRUE even when no viewer is open.
BOOL WinHelp(HWND, LPCSTR helpFile, UINT command, DWORD data) {
    switch (command) {
        case HELP_QUIT:
            if (const HWND window = user::helpViewerWindow()) {
                DestroyWindow(window);
            }
            return TRUE;
        case HELP_INDEX:
        case HELP_CONTEXT:
            return user::show(helpFile, command, data);
        default:
            return FALSE;
    }
}
