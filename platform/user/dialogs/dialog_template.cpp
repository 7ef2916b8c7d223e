// Making a dialog from its template: the font, dialog units in pixels, the
// window and its controls, and WM_INITDIALOG with its focus rule.
#include <algorithm>

#include "platform/kernel/kernel.h"
#include "platform/platform.h"
#include "platform/user/controls/control_drawing.h"
#include "platform/user/dialogs/dialog_manager.h"
#include "platform/user/windows/window_table.h"

namespace user {

namespace {

// Builds a dialog window from a template. createDialogFromTemplate makes the font, measures it for
// the base units, makes the hidden window, adds its DialogRecord, creates the controls and then
// calls the procedure with WM_INITDIALOG. The order matters: positions and sizes need the units,
// createControls writes into the record, and the procedure may work on the controls at once.
// MapDialogRect later converts with the units kept in the record, while GetDialogBaseUnits
// measures a stock font.
constexpr int pointsPerInch = 72;

// The defaults serve when a font cannot be measured: one dialog unit is then one pixel.
struct BaseUnits {
    int x = 4;
    int y = 8;
};

// Dialog units are a quarter of the font's average character width and an
// eighth of its height, as of old.
BaseUnits baseUnitsOf(HFONT font) {
    BaseUnits units;
    const HDC dc = CreateCompatibleDC(HDC());
    if (!dc) {
        return units;
    }
    const HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRIC metrics{};
    if (GetTextMetrics(dc, &metrics) && metrics.tmAveCharWidth > 0 && metrics.tmHeight > 0) {
        units = {metrics.tmAveCharWidth, metrics.tmHeight};
    }
    SelectObject(dc, previous);
    DeleteDC(dc);
    return units;
}

HFONT templateFont(const DialogTemplate& dialogTemplate) {
    if (dialogTemplate.pointSize <= 0 || dialogTemplate.faceName == nullptr) {
        return HFONT();
    }
    // The height at the base DPI, scaled: every DPI then gives the dialogs
    // that size's multiple, as the rest of the layer's sizes are.
    const int height = platform::scaledForDpi(
        (dialogTemplate.pointSize * platform::kBaseDpi + pointsPerInch / 2) / pointsPerInch);
    // A negative height asks for the character height rather than the cell height. Adding half of
    // 72 before the division above rounds to the nearest pixel: 8 points at a base DPI of 96 would
    // give 804 / 72 = 11.
    return CreateFont(-height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0,
                      dialogTemplate.faceName);
}

RECT toPixels(int x, int y, int cx, int cy, const BaseUnits& units) {
    // Width and height are converted on their own and added to the corner, so equal sizes stay
    // equal wherever a control lies. With units.x 6, x = 5 and cx = 5 give left 7 and right 14,
    // where converting x + cx would give 15.
    const int left = x * units.x / 4;
    const int top = y * units.y / 8;
    return RECT{static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                static_cast<std::int16_t>(left + cx * units.x / 4),
                static_cast<std::int16_t>(top + cy * units.y / 8)};
}

// A dialog lies relative to its owner's client area unless it asks for the
// screen (DS_ABSALIGN).
POINT placementOrigin(HWND owner, DWORD style) {
    POINT origin{0, 0};
    if (owner && !(style & DS_ABSALIGN)) {
        ClientToScreen(owner, &origin);
    }
    return origin;
}

HWND createDialogWindow(HINSTANCE instance, const DialogTemplate& dialogTemplate, HWND owner,
                        const BaseUnits& units) {
    // Leaving WS_VISIBLE out keeps the window hidden while WM_INITDIALOG runs; WS_CLIPCHILDREN
    // keeps the dialog's own painting off its controls.
    const DWORD style = (dialogTemplate.style & ~(WS_VISIBLE | WS_CHILD)) | WS_CLIPCHILDREN;
    const DWORD exStyle = (dialogTemplate.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
    Window shape;
    shape.style = style;
    shape.exStyle = exStyle;
    // The template gives the client area's size, so the frame is added around it: a client width
    // of 200 with insets of 3 on both sides makes a window 206 wide.
    const FrameInsets insets = frameInsetsOf(shape);
    const RECT client =
        toPixels(dialogTemplate.x, dialogTemplate.y, dialogTemplate.cx, dialogTemplate.cy, units);
    const POINT origin = placementOrigin(owner, dialogTemplate.style);
    return CreateWindowEx(
        exStyle, dialogClassName, dialogTemplate.caption != nullptr ? dialogTemplate.caption : "",
        style, origin.x + client.left, origin.y + client.top,
        client.right - client.left + insets.left + insets.right,
        client.bottom - client.top + insets.top + insets.bottom, owner, HMENU(), instance, nullptr);
}

// Frames and group boxes only surround other controls: they go below them,
// so that what they surround is seen and clicked.
bool surroundsOthers(const DialogItemTemplate& item) {
    if (item.className == nullptr) {
        return false;
    }
    const DWORD kind = item.style & 0x0F;
    if (lstrcmpi(item.className, "button") == 0) {
        return kind == BS_GROUPBOX;
    }
    return lstrcmpi(item.className, "static") == 0 &&
           (kind == SS_BLACKFRAME || kind == SS_GRAYFRAME || kind == SS_WHITEFRAME);
}

long areaOf(HWND control) {
    RECT area;
    GetWindowRect(control, &area);
    return static_cast<long>(area.right - area.left) * (area.bottom - area.top);
}

bool createControls(HINSTANCE instance, const DialogTemplate& dialogTemplate, HWND dialog,
                    HFONT font, const BaseUnits& units) {
    std::vector<HWND> surrounding;
    for (int i = 0; i < dialogTemplate.itemCount; ++i) {
        const DialogItemTemplate& item = dialogTemplate.items[i];
        WNDCLASS known;
        if (!GetClassInfo(instance, item.className, &known)) {
            continue;  // a control of a class nobody registered is left out
        }
        const RECT area = toPixels(item.x, item.y, item.cx, item.cy, units);
        const HWND control =
            CreateWindowEx(0, item.className, item.text != nullptr ? item.text : "",
                           item.style | WS_CHILD | WS_VISIBLE, area.left, area.top,
                           area.right - area.left, area.bottom - area.top, dialog,
                           controlIdMenu(static_cast<UINT>(item.id)), instance, nullptr);
        if (!control) {
            // The controls made so far are left to the caller, which destroys the whole dialog.
            return false;
        }
        SendMessage(control, WM_SETFONT, font.value(), FALSE);
        DialogRecord* record = findDialog(dialog);
        record->items.push_back(control);
        if (surroundsOthers(item)) {
            surrounding.push_back(control);
        }
        // The first default push button in template order sets the default id; later ones leave it
        // alone.
        if (!record->hasDefaultId && (dialogCodeOf(control) & DLGC_DEFPUSHBUTTON)) {
            record->defaultId = static_cast<WORD>(item.id);
            record->hasDefaultId = true;
        }
    }
    // The largest goes lowest, so that a frame drawn inside another is not
    // hidden under it.
    std::stable_sort(surrounding.begin(), surrounding.end(),
                     [](HWND a, HWND b) { return areaOf(a) < areaOf(b); });
    // Each call puts its control below the ones before it: areas of 100, 400 and 900 end with 900
    // at the bottom. The record's items keep the template order.
    for (HWND control : surrounding) {
        SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    return true;
}

}  // namespace

const DialogTemplate* findDialogTemplate(HINSTANCE instance, LPCSTR name) {
    const HRSRC found = FindResource(instance, name, RT_DIALOG);
    // The resource has to be exactly as large as one DialogTemplate, since its bytes are used in
    // place as that struct.
    if (!found || SizeofResource(instance, found) != sizeof(DialogTemplate)) {
        return nullptr;
    }
    // The data lies in the executable, so it stays valid after the block
    // is let go.
    const HGLOBAL loaded = LoadResource(instance, found);
    const auto* dialogTemplate = static_cast<const DialogTemplate*>(LockResource(loaded));
    FreeResource(loaded);
    return dialogTemplate;
}

HWND createDialogFromTemplate(HINSTANCE instance, const DialogTemplate& dialogTemplate, HWND owner,
                              DLGPROC procedure, LPARAM initParam, bool modal) {
    if ((dialogTemplate.itemCount > 0 && dialogTemplate.items == nullptr) ||
        (owner && !IsWindow(owner))) {
        return HWND();
    }
    const HFONT font = templateFont(dialogTemplate);
    const HFONT shownFont = fontOrDefault(font);
    const BaseUnits units = baseUnitsOf(shownFont);
    const HWND dialog = createDialogWindow(instance, dialogTemplate, owner, units);
    if (!dialog) {
        // No record owns the font yet, so it is deleted here. Once record.font is set, DefDlgProc
        // deletes it on WM_DESTROY.
        if (font) {
            DeleteObject(font);
        }
        return HWND();
    }
    DialogRecord& record = addDialog(dialog);
    record.procedure = procedure;
    // Only the template's own font is recorded, not the fallback in shownFont, because the
    // recorded one is deleted with the dialog.
    record.font = font;
    record.unitX = units.x;
    record.unitY = units.y;
    record.modal = modal;
    if (!createControls(instance, dialogTemplate, dialog, shownFont, units)) {
        DestroyWindow(dialog);
        // DefDlgProc keeps a modal record on WM_DESTROY, so it has to be erased here; for a record
        // already gone this does nothing.
        forgetDialog(dialog);
        return HWND();
    }
    const HWND first = GetNextDlgTabItem(dialog, HWND(), FALSE);
    // Called directly, because dialogWindowProc holds WM_INITDIALOG back from the procedure. A
    // nonzero answer asks for the focus to be set below; FALSE leaves it where the procedure put
    // it.
    const BOOL focusFirst =
        procedure != nullptr ? procedure(dialog, WM_INITDIALOG, first.value(), initParam) : TRUE;
    // The procedure may have destroyed the dialog, so the record is looked up afresh instead of
    // through the earlier reference.
    const DialogRecord* after = findDialog(dialog);
    if (!IsWindow(dialog) || after == nullptr) {
        return HWND();
    }
    if (focusFirst && !after->ended) {
        // Searched again, since the procedure may have hidden or disabled the control that was
        // first.
        if (const HWND target = GetNextDlgTabItem(dialog, HWND(), FALSE)) {
            giveFocus(dialog, target);
        } else {
            SetFocus(dialog);
        }
    }
    showDefaultButton(dialog);
    return dialog;
}

}  // namespace user

using namespace user;

void MapDialogRect(HWND dialog, RECT* rect) {
    const DialogRecord* record = findDialog(dialog);
    if (record == nullptr || rect == nullptr || !IsWindow(dialog)) {
        return;
    }
    // Unlike in toPixels, each edge is converted on its own: with unitX 6, an edge at 10 becomes
    // 15.
    rect->left = static_cast<std::int16_t>(rect->left * record->unitX / 4);
    rect->right = static_cast<std::int16_t>(rect->right * record->unitX / 4);
    rect->top = static_cast<std::int16_t>(rect->top * record->unitY / 8);
    rect->bottom = static_cast<std::int16_t>(rect->bottom * record->unitY / 8);
}

DWORD GetDialogBaseUnits() {
    const BaseUnits units = baseUnitsOf(HFONT(GetStockObject(ANSI_VAR_FONT)));
    // Units of 6 by 13 come back as 0x000D0006.
    return static_cast<DWORD>(MAKELPARAM(static_cast<WORD>(units.x), static_cast<WORD>(units.y)));
}
