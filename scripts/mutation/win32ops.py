"""Faults typical of Win32 glue, on top of the operators every file gets: a
call to the platform dropped, a flag or constant swapped for its neighbour,
a message case that returns early or answers another LRESULT, and two
arguments of a platform call swapped."""
import re

from mutation.operators import Mutant
from mutation.source import mask, matching

# The platform calls whose loss or whose arguments matter: painting, the
# mouse, timers, focus, the screen reader's events, handles and their owners.
WIN32_CALLS = {
    'InvalidateRect', 'RedrawWindow', 'UpdateWindow', 'ValidateRect', 'SetCapture', 'ReleaseCapture', 'SetTimer',
    'KillTimer', 'TrackMouseEvent', 'SelectObject', 'DeleteObject', 'DeleteDC', 'ReleaseDC', 'EndPaint',
    'BeginPaint', 'DestroyWindow', 'DestroyIcon', 'SetFocus', 'NotifyWinEvent', 'ShowWindow', 'SetWindowPos',
    'MoveWindow', 'SendMessageW', 'PostMessageW', 'PostQuitMessage', 'SetCursor', 'SetBkMode', 'SetBkColor',
    'SetTextColor', 'BitBlt', 'DrawTextW', 'ExtTextOutW', 'FillRect', 'CoDisconnectObject', 'OleUninitialize',
    'OleInitialize', 'InitCommonControlsEx', 'SetDllDirectoryW', 'SetWindowLongPtrW', 'GetClientRect',
    'GetWindowRect', 'ScreenToClient', 'ClientToScreen', 'TranslateMessage', 'DispatchMessageW', 'MessageBoxW',
    'CreateWindowExW', 'LoadCursorW', 'LoadImageW', 'VariantInit', 'VariantClear', 'GetCursorPos',
    'GetNextDlgTabItem', 'ExtractIconExW', 'GetStartupInfoW', 'CreateStdAccessibleObject', 'LresultFromObject',
    'SysAllocStringLen', 'CreateCompatibleDC', 'CreateCompatibleBitmap', 'GetDC', 'CreateFontIndirectW',
    'PeekMessageW', 'GetMessageW', 'DefWindowProcW', 'SetDefaultDllDirectories', 'RegisterClassExW',
    'GetClassInfoExW', 'WindowFromPoint', 'AccessibleObjectFromWindow',
}

# Families of flags and constants, each in an order where a neighbour is
# the value a slip of the hand gives: the other side of a pair, the next
# show command, the next event. Swaps stay inside a family.
FAMILIES = [
    ['TME_HOVER', 'TME_LEAVE', 'TME_QUERY', 'TME_CANCEL'],
    ['DT_LEFT', 'DT_CENTER', 'DT_RIGHT'],
    ['DT_TOP', 'DT_VCENTER', 'DT_BOTTOM'],
    ['DT_WORDBREAK', 'DT_SINGLELINE'],
    ['DT_NOPREFIX', 'DT_PREFIXONLY'],
    ['DT_CALCRECT', 'DT_NOCLIP'],
    ['SW_HIDE', 'SW_SHOWNORMAL', 'SW_SHOWMINIMIZED', 'SW_SHOWMAXIMIZED', 'SW_SHOWNOACTIVATE', 'SW_SHOW',
     'SW_MINIMIZE', 'SW_SHOWMINNOACTIVE', 'SW_SHOWNA', 'SW_RESTORE', 'SW_SHOWDEFAULT', 'SW_FORCEMINIMIZE'],
    ['WS_CHILD', 'WS_POPUP'],
    ['WS_TABSTOP', 'WS_GROUP'],
    ['WS_CAPTION', 'WS_BORDER', 'WS_DLGFRAME'],
    ['WS_SYSMENU', 'WS_THICKFRAME'],
    ['WS_MINIMIZEBOX', 'WS_MAXIMIZEBOX'],
    ['WS_CLIPCHILDREN', 'WS_CLIPSIBLINGS'],
    ['WS_OVERLAPPED', 'WS_VISIBLE'],
    ['WS_EX_TOPMOST', 'WS_EX_TOOLWINDOW'],
    ['RDW_INVALIDATE', 'RDW_VALIDATE'],
    ['RDW_ERASE', 'RDW_NOERASE'],
    ['RDW_UPDATENOW', 'RDW_ERASENOW'],
    ['RDW_ALLCHILDREN', 'RDW_NOCHILDREN'],
    ['SWP_NOZORDER', 'SWP_NOACTIVATE', 'SWP_NOMOVE', 'SWP_NOSIZE'],
    ['IDC_ARROW', 'IDC_HAND', 'IDC_IBEAM'],
    ['EVENT_OBJECT_SHOW', 'EVENT_OBJECT_HIDE', 'EVENT_OBJECT_REORDER', 'EVENT_OBJECT_FOCUS',
     'EVENT_OBJECT_SELECTION', 'EVENT_OBJECT_SELECTIONADD', 'EVENT_OBJECT_SELECTIONREMOVE',
     'EVENT_OBJECT_SELECTIONWITHIN', 'EVENT_OBJECT_STATECHANGE', 'EVENT_OBJECT_LOCATIONCHANGE',
     'EVENT_OBJECT_NAMECHANGE'],
    ['OBJID_WINDOW', 'OBJID_CLIENT'],
    ['STATE_SYSTEM_UNAVAILABLE', 'STATE_SYSTEM_SELECTED', 'STATE_SYSTEM_FOCUSED', 'STATE_SYSTEM_PRESSED',
     'STATE_SYSTEM_CHECKED', 'STATE_SYSTEM_MIXED', 'STATE_SYSTEM_READONLY', 'STATE_SYSTEM_HOTTRACKED',
     'STATE_SYSTEM_DEFAULT', 'STATE_SYSTEM_EXPANDED', 'STATE_SYSTEM_COLLAPSED', 'STATE_SYSTEM_BUSY',
     'STATE_SYSTEM_FLOATING', 'STATE_SYSTEM_MARQUEED', 'STATE_SYSTEM_ANIMATED', 'STATE_SYSTEM_INVISIBLE',
     'STATE_SYSTEM_OFFSCREEN', 'STATE_SYSTEM_SIZEABLE', 'STATE_SYSTEM_MOVEABLE', 'STATE_SYSTEM_SELFVOICING',
     'STATE_SYSTEM_FOCUSABLE', 'STATE_SYSTEM_SELECTABLE'],
    ['ROLE_SYSTEM_LIST', 'ROLE_SYSTEM_LISTITEM', 'ROLE_SYSTEM_OUTLINE', 'ROLE_SYSTEM_OUTLINEITEM',
     'ROLE_SYSTEM_PAGETAB', 'ROLE_SYSTEM_PROPERTYPAGE', 'ROLE_SYSTEM_INDICATOR', 'ROLE_SYSTEM_GRAPHIC',
     'ROLE_SYSTEM_STATICTEXT', 'ROLE_SYSTEM_TEXT', 'ROLE_SYSTEM_PUSHBUTTON'],
    ['VT_EMPTY', 'VT_I4', 'VT_BSTR', 'VT_DISPATCH'],
    ['S_OK', 'S_FALSE'],
    ['E_INVALIDARG', 'E_POINTER', 'E_NOTIMPL', 'E_NOINTERFACE', 'E_OUTOFMEMORY'],
    ['DISP_E_MEMBERNOTFOUND', 'CO_E_OBJNOTCONNECTED'],
    ['TRUE', 'FALSE'],
    ['HTNOWHERE', 'HTCLIENT', 'HTCAPTION'],
    ['WA_INACTIVE', 'WA_ACTIVE', 'WA_CLICKACTIVE'],
    ['VK_TAB', 'VK_RETURN', 'VK_ESCAPE', 'VK_SPACE'],
    ['VK_SHIFT', 'VK_CONTROL', 'VK_MENU'],
    ['MB_OK', 'MB_OKCANCEL'],
    ['MB_ICONERROR', 'MB_ICONQUESTION', 'MB_ICONWARNING', 'MB_ICONINFORMATION'],
    ['ICON_SMALL', 'ICON_BIG'],
    ['COLOR_WINDOW', 'COLOR_3DFACE', 'COLOR_3DSHADOW'],
    ['COLOR_BTNFACE', 'COLOR_BTNSHADOW'],
    ['SRCCOPY', 'SRCPAINT', 'SRCAND'],
    ['TRANSPARENT', 'OPAQUE'],
    ['ETO_OPAQUE', 'ETO_CLIPPED'],
    ['CS_DBLCLKS', 'CS_HREDRAW', 'CS_VREDRAW'],
    ['TTS_ALWAYSTIP', 'TTS_NOPREFIX', 'TTS_NOANIMATE'],
    ['TTM_ADDTOOLW', 'TTM_DELTOOLW', 'TTM_NEWTOOLRECTW'],
    ['TTM_RELAYEVENT', 'TTM_POP', 'TTM_ACTIVATE'],
    ['WM_MOUSEMOVE', 'WM_LBUTTONDOWN', 'WM_LBUTTONUP', 'WM_LBUTTONDBLCLK', 'WM_RBUTTONDOWN', 'WM_RBUTTONUP'],
    ['WM_KEYDOWN', 'WM_KEYUP', 'WM_SYSKEYDOWN'],
    ['WM_SETFOCUS', 'WM_KILLFOCUS'],
    ['WM_PAINT', 'WM_PRINTCLIENT', 'WM_ERASEBKGND'],
    ['WM_CREATE', 'WM_DESTROY'],
    ['WM_NCCREATE', 'WM_NCDESTROY'],
    ['WM_MOUSELEAVE', 'WM_MOUSEHOVER'],
    ['WM_SETICON', 'WM_SETFONT'],
    ['WM_CAPTURECHANGED', 'WM_CANCELMODE'],
    ['WM_QUERYENDSESSION', 'WM_ENDSESSION'],
    ['WM_SETCURSOR', 'WM_NCHITTEST'],
    ['WM_GETMINMAXINFO', 'WM_WINDOWPOSCHANGING'],
    ['SC_CLOSE', 'SC_MINIMIZE'],
    ['GWLP_USERDATA', 'GWLP_WNDPROC'],
    ['SM_CXSCREEN', 'SM_CYSCREEN'],
    ['PM_NOREMOVE', 'PM_REMOVE'],
    ['LOAD_LIBRARY_SEARCH_SYSTEM32', 'LOAD_LIBRARY_SEARCH_DEFAULT_DIRS', 'LOAD_LIBRARY_SEARCH_APPLICATION_DIR'],
    ['ICC_WIN95_CLASSES', 'ICC_BAR_CLASSES'],
    ['LR_DEFAULTCOLOR', 'LR_SHARED'],
    ['ICON_SMALL2', 'ICON_SMALL'],
]
NEIGHBOURS = {}
for family in FAMILIES:
    for i, name in enumerate(family):
        NEIGHBOURS.setdefault(name, [])
        NEIGHBOURS[name] += [n for n in (family[i - 1] if i > 0 else None,
                                         family[i + 1] if i + 1 < len(family) else None) if n]

LRESULT_FUNCTION = re.compile(r'\bLRESULT\s+(?:CALLBACK\s+)?[\w:]+\s*\(')


def call_arguments(code, open_at, close):
    """The spans of the top-level arguments between the brackets at open_at and close."""
    spans, depth, start = [], 0, open_at + 1
    for k in range(open_at + 1, close):
        c = code[k]
        if c in '([{':
            depth += 1
        elif c in ')]}':
            depth -= 1
        elif c == ',' and depth == 0:
            spans.append((start, k))
            start = k + 1
    spans.append((start, close))
    return [(a + len(code[a:b]) - len(code[a:b].lstrip()), b - (len(code[a:b]) - len(code[a:b].rstrip())))
            for a, b in spans]


def statement_start(code, at):
    """True when a statement can start at `at`: what comes before is the end
    of another statement, a block, a label or a condition's bracket."""
    before = code[:at].rstrip()
    return before.endswith((';', '{', '}', ':', ')')) or re.search(r'\belse$', before) is not None


def function_spans(code):
    """(start of signature, body open, body close) of every LRESULT function."""
    spans = []
    for m in LRESULT_FUNCTION.finditer(code):
        close_params = matching(code, m.end() - 1)
        body = code.find('{', close_params)
        if close_params < 0 or body < 0 or code[close_params + 1:body].strip(' \nconstoverridnexcp') != '':
            continue
        spans.append((m.start(), body, matching(code, body)))
    return spans


def win32_mutants_of(path, text):
    code = mask(text)
    found = []

    def add(start, end, replacement, operator):
        found.append(Mutant(path, start, end, replacement, operator, text))

    for m in re.finditer(r'\b([A-Za-z]\w*)\s*\(', code):
        name = m.group(1)
        if name not in WIN32_CALLS or code[:m.start()].rstrip().endswith(('.', '->', '::')):
            continue
        open_at = m.end() - 1
        close = matching(code, open_at)
        if close < 0:
            continue
        # A call that is a statement of its own, dropped.
        after = code[close + 1:].lstrip()
        if after.startswith(';') and statement_start(code, m.start()):
            end = code.index(';', close) + 1
            add(m.start(), end, '{}', 'drop call')
        # Two neighbouring arguments swapped, where they differ.
        args = call_arguments(code, open_at, close)
        for (a0, a1), (b0, b1) in zip(args, args[1:]):
            first, second = text[a0:a1], text[b0:b1]
            if a1 > a0 and b1 > b0 and ' '.join(first.split()) != ' '.join(second.split()):
                add(a0, b1, second + text[a1:b0] + first, 'swap arguments')

    # A flag or constant swapped for its neighbour.
    for m in re.finditer(r'\b[A-Z][A-Z0-9_]+\b', code):
        for other in NEIGHBOURS.get(m.group(0), []):
            add(m.start(), m.end(), other, 'swap constant')

    # In a window procedure: a message case that returns at once, and a
    # return that answers another LRESULT.
    for start, body, close in function_spans(code):
        for m in re.finditer(r'\bcase\s+\w+\s*:', code[body:close]):
            at = body + m.end()
            if not code[at:].lstrip().startswith(('return 0;', 'case ')):
                add(at, at, ' return 0;', 'message returns')
        for m in re.finditer(r'\breturn\s+([^;]+);', code[body:close]):
            value = m.group(1).strip()
            if re.fullmatch(r'\d+', value):
                continue  # the constant operator changes it already
            replacement = '0' if value not in ('0', 'FALSE') else '1'
            add(body + m.start(1), body + m.start(1) + len(m.group(1).rstrip()), replacement, 'message returns')
    return found


def drop_repeats(found):
    """Leaves out a dropped call where a removed statement already drops it."""
    removed = {(mu.start, mu.end) for mu in found if mu.operator == 'remove statement'}
    kept = []
    for mu in found:
        if mu.operator == 'drop call' and any(s == mu.start and e >= mu.end - 1 for s, e in removed):
            continue
        kept.append(mu)
    return kept
