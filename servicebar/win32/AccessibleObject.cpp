/*
 * Every IAccessible call starts in Open or AnswerFor, which check the out parameters, clear them
 * and confirm the bar is still connected. A call about a child then resolves its id against a
 * child list rebuilt from the host's current BarState. Children are numbered from 1 in that list's
 * order, and 0 (CHILDID_SELF) stands for the bar itself. Questions about the bar itself go to the
 * system's standard object when there is one. Questions about children are answered from the
 * reader model's AccessibleChild records.
 */
#include "servicebar/win32/AccessibleObject.h"

#include "servicebar/core/ReaderModel.h"

#include <string_view>
#include <vector>

namespace servicebar::win32 {

using namespace servicebar::core;

namespace {

// What an out parameter holds until there is an answer.
void Clear(VARIANT* v) {
    // On every failing or empty answer the client is left with a VARIANT it can read: VT_EMPTY
    // with a zero value.
    v->vt = VT_EMPTY;
    v->lVal = 0;
}
void Clear(BSTR* text) { *text = nullptr; }
void Clear(IDispatch** object) { *object = nullptr; }
void Clear(long* number) { *number = 0; }

HRESULT SetLong(VARIANT* v, long value) {
    v->vt = VT_I4;
    v->lVal = value;
    return S_OK;
}

HRESULT ToBstr(std::u16string_view text, BSTR* out) {
    // Empty text gives S_FALSE and leaves *out null, as AnswerFor cleared it: the element simply
    // has no such property.
    if (text.empty()) return S_FALSE;
    // BSTRs are UTF-16 like the labels: the units are copied as they are.
    *out = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size()));
    // SysAllocStringLen copies exactly size units, and a null BSTR from it is reported as out of
    // memory.
    return *out ? S_OK : E_OUTOFMEMORY;
}

long StateFlags(const AccessibleStates& s) {
    long flags = 0;
    if (s.expanded) flags |= STATE_SYSTEM_EXPANDED;
    if (s.collapsed) flags |= STATE_SYSTEM_COLLAPSED;
    if (s.selectable) flags |= STATE_SYSTEM_SELECTABLE;
    if (s.selected) flags |= STATE_SYSTEM_SELECTED;
    if (s.hotTracked) flags |= STATE_SYSTEM_HOTTRACKED;
    if (s.pressed) flags |= STATE_SYSTEM_PRESSED;
    if (s.unavailable) flags |= STATE_SYSTEM_UNAVAILABLE;
    // An offscreen child is reported with both flags, invisible and offscreen.
    if (s.offscreen) flags |= STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;
    return flags;
}

// The child next to child `id` in `direction`, or CHILDID_SELF for none: the
// children stand in one column, in reading order.
long Neighbour(long id, long direction, long count) {
    // Only next, previous, up and down move. Left, right and the child directions leave next at
    // CHILDID_SELF (0), which the range check then turns away. Example: id 3 of 3 with NAVDIR_NEXT
    // gives 4, which is past count, so CHILDID_SELF. Id 1 with NAVDIR_UP gives 0, also
    // CHILDID_SELF.
    long next = CHILDID_SELF;
    if (direction == NAVDIR_NEXT || direction == NAVDIR_DOWN) next = id + 1;
    if (direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP) next = id - 1;
    return next < 1 || next > count ? CHILDID_SELF : next;
}

long RoleOf(AccessibleRole role) {
    // Only the push-button role is told apart; every other reader-model role is reported as a list
    // item.
    return role == AccessibleRole::PushButton ? ROLE_SYSTEM_PUSHBUTTON : ROLE_SYSTEM_LISTITEM;
}

}  // namespace

AccessibleObject* AccessibleObject::Create(AccessibleHost& host) {
    common::win32::ComRef<IAccessible> standard;
    // The object is made whatever the outcome here; each method tests m_standard before forwarding
    // to it.
    CreateStdAccessibleObject(host.HostWindow(), OBJID_CLIENT, __uuidof(IAccessible),
                              reinterpret_cast<void**>(standard.Receive()));
    // m_refs starts at 1, so this pointer carries the caller's reference.
    return new AccessibleObject(host, std::move(standard));
}

AccessibleObject::AccessibleObject(AccessibleHost& host, common::win32::ComRef<IAccessible> standard)
    : m_host(&host), m_standard(std::move(standard)) {}

void AccessibleObject::Disconnect() {
    // The host link goes first, so any call arriving from here on stops in Open or AnswerFor with
    // CO_E_OBJNOTCONNECTED and never touches the bar.
    m_host = nullptr;
    // The standard object is released now, not when the last client lets go of this one.
    m_standard.Reset();
    // Clients in other processes learn at once that the object is gone.
    CoDisconnectObject(static_cast<IAccessible*>(this), 0);
}

HRESULT AccessibleObject::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    // IAccessible derives from IDispatch and IUnknown, so one pointer serves all three and keeps
    // the IUnknown identity the same.
    if (riid == __uuidof(IUnknown) || riid == __uuidof(IDispatch) || riid == __uuidof(IAccessible)) {
        *object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG AccessibleObject::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }

ULONG AccessibleObject::Release() {
    // Interlocked, so concurrent AddRef and Release calls cannot lose a count. At zero the object
    // deletes itself, and nothing may use `this` after that.
    const LONG refs = InterlockedDecrement(&m_refs);
    if (refs == 0) delete this;
    return static_cast<ULONG>(refs);
}

HRESULT AccessibleObject::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT AccessibleObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

HRESULT AccessibleObject::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

HRESULT AccessibleObject::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
    return E_NOTIMPL;
}

HRESULT AccessibleObject::Resolve(const VARIANT& child, long* id) const {
    // The connection is tested before the VARIANT, so a disconnected object answers
    // CO_E_OBJNOTCONNECTED whatever it is asked.
    if (!m_host) return CO_E_OBJNOTCONNECTED;
    // Only VT_I4 ids are accepted; a VARIANT of any other type, even a numeric one, gets
    // E_INVALIDARG.
    if (child.vt != VT_I4) return E_INVALIDARG;
    if (child.lVal == CHILDID_SELF) {
        *id = CHILDID_SELF;
        return S_OK;
    }
    // The children are rebuilt from the bar's current state. An id a client got earlier is
    // therefore turned away once the state no longer has that child.
    if (!AccessibleChildAt(AccessibleChildren(m_host->HostState()), child.lVal)) return E_INVALIDARG;
    *id = child.lVal;
    return S_OK;
}

AccessibleChild AccessibleObject::ChildAt(long id) const {
    // The list is rebuilt here too, and the lookup is dereferenced as it stands. That holds only
    // for an id that Resolve accepted within the same call.
    return *AccessibleChildAt(AccessibleChildren(m_host->HostState()), id);
}

template <typename... Out>
HRESULT AccessibleObject::Open(Out*... out) const {
    // All out pointers are checked before any is cleared, so an E_POINTER answer leaves every one
    // of them untouched.
    if (!(out && ...)) return E_POINTER;
    (Clear(out), ...);
    // The out parameters are cleared even when the bar is gone, so a disconnected answer still
    // leaves them defined.
    return m_host ? S_OK : CO_E_OBJNOTCONNECTED;
}

template <typename Answer, typename... Out>
HRESULT AccessibleObject::AnswerFor(const VARIANT& child, Answer&& answer, Out*... out) const {
    if (!(out && ...)) return E_POINTER;
    (Clear(out), ...);
    long id = 0;
    const HRESULT hr = Resolve(child, &id);
    // answer runs only for an id that Resolve accepted, and its HRESULT becomes the call's result.
    return FAILED(hr) ? hr : answer(id);
}

HRESULT AccessibleObject::get_accParent(IDispatch** parent) {
    const HRESULT hr = Open(parent);
    if (FAILED(hr)) return hr;
    // Without a standard object the bar reports no parent: S_FALSE with *parent null.
    return m_standard ? m_standard->get_accParent(parent) : S_FALSE;
}

HRESULT AccessibleObject::get_accChildCount(long* count) {
    const HRESULT hr = Open(count);
    if (FAILED(hr)) return hr;
    *count = static_cast<long>(AccessibleChildren(m_host->HostState()).size());
    return S_OK;
}

// S_FALSE with a null object is how IAccessible marks a simple element. The bar is not its own
// child, so asking for it that way is E_INVALIDARG.
HRESULT AccessibleObject::get_accChild(VARIANT child, IDispatch** object) {
    // Headers and items are simple elements of this object, not objects of their own.
    return AnswerFor(child, [](long id) { return id == CHILDID_SELF ? E_INVALIDARG : S_FALSE; }, object);
}

HRESULT AccessibleObject::get_accName(VARIANT child, BSTR* name) {
    return AnswerFor(child, [&](long id) {
        // The bar's own name comes from the system's object. A child's name comes from the reader
        // model, and an empty one gives S_FALSE.
        if (id == CHILDID_SELF) return m_standard ? m_standard->get_accName(child, name) : S_FALSE;
        return ToBstr(ChildAt(id).name, name);
    }, name);
}

HRESULT AccessibleObject::get_accValue(VARIANT child, BSTR* value) {
    return AnswerFor(child, [&](long id) {
        // Headers and items carry no value; only the bar itself can, through the standard object.
        return id == CHILDID_SELF && m_standard ? m_standard->get_accValue(child, value) : S_FALSE;
    }, value);
}

HRESULT AccessibleObject::get_accDescription(VARIANT child, BSTR* description) {
    return AnswerFor(child, [&](long id) {
        return id == CHILDID_SELF && m_standard ? m_standard->get_accDescription(child, description) : S_FALSE;
    }, description);
}

HRESULT AccessibleObject::get_accRole(VARIANT child, VARIANT* role) {
    return AnswerFor(child, [&](long id) {
        // A child's role comes from the reader model. The bar itself falls back to
        // ROLE_SYSTEM_CLIENT when there is no standard object.
        if (id != CHILDID_SELF) return SetLong(role, RoleOf(ChildAt(id).role));
        return m_standard ? m_standard->get_accRole(child, role) : SetLong(role, ROLE_SYSTEM_CLIENT);
    }, role);
}

HRESULT AccessibleObject::get_accState(VARIANT child, VARIANT* state) {
    return AnswerFor(child, [&](long id) {
        // A child's flags are built afresh from its current states. Without a standard object the
        // bar itself reports no state bits.
        if (id != CHILDID_SELF) return SetLong(state, StateFlags(ChildAt(id).states));
        return m_standard ? m_standard->get_accState(child, state) : SetLong(state, 0);
    }, state);
}

HRESULT AccessibleObject::get_accHelp(VARIANT child, BSTR* help) {
    return AnswerFor(child, [](long) { return S_FALSE; }, help);
}

HRESULT AccessibleObject::get_accHelpTopic(BSTR* file, VARIANT child, long* topic) {
    // Both out parameters were cleared, so the help file stays null and the topic stays 0.
    return AnswerFor(child, [](long) { return S_FALSE; }, file, topic);
}

HRESULT AccessibleObject::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
    // The bar reacts to no key.
    return AnswerFor(child, [](long) { return S_FALSE; }, shortcut);
}

HRESULT AccessibleObject::get_accFocus(VARIANT* focus) {
    const HRESULT hr = Open(focus);
    if (FAILED(hr)) return hr;
    // Only the bar as a whole takes the focus; no header or item does.
    return m_standard ? m_standard->get_accFocus(focus) : S_FALSE;
}

HRESULT AccessibleObject::get_accSelection(VARIANT* selection) {
    const HRESULT hr = Open(selection);
    if (FAILED(hr)) return hr;
    const BarState& state = m_host->HostState();
    // A negative selected item means nothing is selected.
    if (state.SelectedItem() < 0) return S_FALSE;
    const long id = AccessibleChildId(AccessibleChildren(state), ItemElement(state.SelectedItem()));
    // kAccessibleSelf from the lookup means the selected item is not among the current children,
    // and that too is reported as no selection.
    return id == kAccessibleSelf ? S_FALSE : SetLong(selection, id);
}

HRESULT AccessibleObject::get_accDefaultAction(VARIANT child, BSTR* action) {
    return AnswerFor(child, [&](long id) {
        if (id == CHILDID_SELF) return m_standard ? m_standard->get_accDefaultAction(child, action) : S_FALSE;
        // An empty default action gives S_FALSE; the same empty text makes accDoDefaultAction
        // refuse the child.
        return ToBstr(ChildAt(id).defaultAction, action);
    }, action);
}

// The child is still validated first, so a bad id gets E_INVALIDARG rather than
// DISP_E_MEMBERNOTFOUND.
HRESULT AccessibleObject::accSelect(long, VARIANT child) {
    // An item becomes selected only by being clicked, which also opens its
    // link: that is its default action, not a selection of its own.
    return AnswerFor(child, [](long) { return DISP_E_MEMBERNOTFOUND; });
}

HRESULT AccessibleObject::accLocation(long* left, long* top, long* width, long* height, VARIANT child) {
    return AnswerFor(child, [&](long id) {
        if (id == CHILDID_SELF)
            return m_standard ? m_standard->accLocation(left, top, width, height, child) : S_FALSE;
        const Rect r = ChildAt(id).location;
        // An empty rectangle is answered S_OK, with all four values left at the 0 that AnswerFor
        // set.
        if (r.IsEmpty()) return S_OK;
        POINT origin{r.left, r.top};
        // Only the top-left corner needs converting, because width and height are the same in
        // client and screen coordinates. Example: r = {10, 40, 110, 63} with the client origin at
        // screen (300, 200) gives left 310, top 240, width 100, height 23.
        ClientToScreen(m_host->HostWindow(), &origin);
        *left = origin.x;
        *top = origin.y;
        *width = r.Width();
        *height = r.Height();
        return S_OK;
    }, left, top, width, height);
}

HRESULT AccessibleObject::accNavigate(long direction, VARIANT start, VARIANT* end) {
    return AnswerFor(start, [&](long id) {
        // The count comes from the children as they are now, so navigation ends wherever the
        // current list ends.
        const long count = static_cast<long>(AccessibleChildren(m_host->HostState()).size());
        if (id == CHILDID_SELF) {
            if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD) {
                if (count == 0) return S_FALSE;
                // Example: with 5 children, NAVDIR_FIRSTCHILD gives 1 and NAVDIR_LASTCHILD gives
                // 5. With none, the answer is S_FALSE and *end stays VT_EMPTY.
                return SetLong(end, direction == NAVDIR_FIRSTCHILD ? 1 : count);
            }
            // Siblings of the bar window are the system's business.
            return m_standard ? m_standard->accNavigate(direction, start, end) : S_FALSE;
        }
        // From a child, any direction that Neighbour does not handle, first and last child
        // included, comes back as S_FALSE.
        const long next = Neighbour(id, direction, count);
        return next == CHILDID_SELF ? S_FALSE : SetLong(end, next);
    }, end);
}

HRESULT AccessibleObject::accHitTest(long x, long y, VARIANT* child) {
    const HRESULT hr = Open(child);
    if (FAILED(hr)) return hr;
    POINT p{x, y};
    RECT client{};
    const HWND bar = m_host->HostWindow();
    // A point outside the client area, or a failed conversion, gives S_FALSE with *child VT_EMPTY:
    // the point is not on this object.
    if (!ScreenToClient(bar, &p) || !GetClientRect(bar, &client) || !PtInRect(&client, p)) return S_FALSE;
    const BarState& state = m_host->HostState();
    // Whatever id the reader model's hit test gives for the client point is returned as VT_I4.
    return SetLong(child, AccessibleHitTest(state, AccessibleChildren(state), Point{p.x, p.y}));
}

HRESULT AccessibleObject::accDoDefaultAction(VARIANT child) {
    return AnswerFor(child, [&](long id) {
        if (id == CHILDID_SELF) return m_standard ? m_standard->accDoDefaultAction(child) : DISP_E_MEMBERNOTFOUND;
        // A child whose default-action text is empty has no action to carry out.
        if (ChildAt(id).defaultAction.empty()) return DISP_E_MEMBERNOTFOUND;
        // The host carries out the action before this call returns, and it receives the child id
        // as it is.
        m_host->DoDefaultAction(id);
        return S_OK;
    });
}

// Names and values cannot be changed through this object.
HRESULT AccessibleObject::put_accName(VARIANT, BSTR) { return E_NOTIMPL; }

HRESULT AccessibleObject::put_accValue(VARIANT, BSTR) { return E_NOTIMPL; }

}  // namespace servicebar::win32
