/*
 * Binds the macro page's controls to a MacroPage model. User input (clicks, list selections and
 * renames, edit changes, hooked keys) goes to the model, and Sync, SyncEventList and SyncEditor
 * then copy the model's state back into the controls. Each sync step changes a control only where
 * its shown state differs from the model's. SetEditText raises settingText_ so that an edit's own
 * EN_CHANGE is not taken as typing. OnInitDialog has to build the controls and the command table
 * before anything syncs, and WM_DESTROY detaches the model's callback, ends a recording and turns
 * the hook off before the base page sees the message.
 */
#include "win/macros/macro_page.h"

#include "core/i18n/language_table.h"
#include "core/layout/pages.h"
#include "core/settings/settings_store.h"
#include "win/controls/control_messages.h"
#include "win/framework/win_util.h"
#include "win/platform/win_notifications.h"
#include "win/platform/win_text.h"
#include "win/res/resource.h"
#include "win/shell/app_context.h"
#include "win/shell/language_text.h"
#include "win/shell/skin_pictures.h"
#include "win/shell/spoken_names.h"
#include "win/shell/win_dialogs.h"

namespace tarn::win {

namespace K = layout::macro_page;

namespace {

// LBS_HASSTRINGS keeps each row's text in the list, which lets ListText and SyncEventList read it
// back. With no LBS_SORT, LB_ADDSTRING appends at the end, so list indices match the model's row
// indices.
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS;
// Both edits are capped at this many characters through EM_LIMITTEXT in PlaceEdits. The initial
// "777" fits within the cap.
constexpr int kEditLimit = 5;

// A bad row gives LB_ERR and so an empty string. Otherwise the buffer has one extra slot for the
// terminator and is cut to the copied count: a 7-character row gets an 8-slot buffer that is
// resized to 7.
std::wstring ListText(HWND list, int row) {
  const LRESULT length = ::SendMessageW(list, LB_GETTEXTLEN, row, 0);
  if (length == LB_ERR) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT copied = ::SendMessageW(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied == LB_ERR ? 0 : static_cast<std::size_t>(copied));
  return text;
}

// Gives LB_ERR (-1) when no row is selected, and that value is passed on to the model unchanged.
int ListSelection(HWND list) { return static_cast<int>(::SendMessageW(list, LB_GETCURSEL, 0, 0)); }

}  // namespace

// The base page takes the background, hover and pressed pictures and the app's fonts. The model is
// handed the services together with hook_ and lastKey_, which it reads and drives.
CMacroDlg::CMacroDlg(PageServices& services)
    : CPageDlg(IDD_MACRO_PAGE, kBackgroundPicture, IDB_MACRO_PAGE_HOVER, IDB_MACRO_PAGE_PRESSED, services.app.fonts),
      services_(services),
      hook_(services.app.hooks, nullptr),
      model_(services.macros, services.app.settings.profiles, services.app.language, services.app.clock, hook_,
             services.dialogs, services.notifications, lastKey_) {}

CMacroDlg::~CMacroDlg() = default;

// Maps a MacroButton to its control's window. A value outside the switch gives null.
HWND CMacroDlg::Button(MacroButton which) const {
  switch (which) {
    case MacroButton::Record: return record_;
    case MacroButton::NewMacro: return newMacro_;
    case MacroButton::DeleteMacro: return deleteMacro_;
    case MacroButton::InsertEvent: return insertEvent_;
    case MacroButton::DeleteEvent: return deleteEvent_;
    case MacroButton::ModifyEvent: return modifyEvent_;
    case MacroButton::NoDelay: return noDelay_;
    case MacroButton::KeyChoice: return keyChoice_;
    case MacroButton::DelayChoice: return delayChoice_;
    case MacroButton::UpperPanel: return upperPanel_;
    case MacroButton::LowerPanel: return lowerPanel_;
    case MacroButton::Ok: return ok_;
  }
  return nullptr;
}

BOOL CMacroDlg::OnInitDialog() {
  // The buttons and lists paint themselves from the same pictures; the page leaves their areas alone.
  ModifyStyle(0, WS_CLIPCHILDREN);
  // The hook gets this page's window before the model opens.
  hook_.SetWindow(hwnd_);
  // This one brush is shared by both edits through OnCtlColor. It is created before the controls
  // exist.
  editBrush_ = Brush(CreateSolidBrush(ToColorRef(palette::kEditField)));

  CreateButtons();
  PlaceEdits();
  CreateLists();
  DescribeControls();

  // The callback forwards only when the services have a listener set. WM_DESTROY clears it again.
  model_.OnMacrosChanged([this] {
    if (services_.macrosChanged) services_.macrosChanged();
  });
  model_.Open();
  // Rows are added without opening the name editor, unlike a macro created by New. Sync then
  // selects the model's selection.
  for (const MacroListItem& row : model_.macros().rows) macroList_.AddRow(row.macroId, ToWide(row.name), 0, false);
  Sync();
  return TRUE;
}

void CMacroDlg::ReloadMacros() {
  // A running recording is ended first, so that its events are kept before the list is rebuilt
  // from the model.
  StopRecording();
  macroList_.SendMessage(LB_RESETCONTENT);
  model_.Open();
  for (const MacroListItem& row : model_.macros().rows) macroList_.AddRow(row.macroId, ToWide(row.name), 0, false);
  Sync();
}

void CMacroDlg::OnSeenChanged(bool seen) {
  // The loop edit can only change while the page shows: the check runs then, and once more as it goes.
  if (seen) {
    SetTimer(kLoopCheckTimer, kLoopCheckPeriod);
  } else {
    KillTimer(kLoopCheckTimer);
    // A last check on hiding catches an edit that was made after the final timer tick.
    OnLoopCheck();
  }
}

void CMacroDlg::CreateButtons() {
  const LanguageTable& language = services_.app.language;
  // Cut from the page's pictures (the normal look a view of its background); one that did not load leaves
  // the buttons without that look, not the page without buttons.
  const int normal = Pictures().normalId, hover = Pictures().hoverId, pressed = Pictures().pressedId;
  // The panels over the editor show the hover picture from the first paint: it is taken now, and every look
  // is cut from it at once.
  Pictures().Hold();
  // The choices show no hover of their own, only checked or not; the panels show the hover picture whole.
  const struct {
    CGDIBitmapBtn& button;
    layout::Rect rect;
    int normal, hover, pressed;
  } buttons[] = {
      {record_, K::kRecord, normal, hover, pressed},          {newMacro_, K::kNewMacro, normal, hover, pressed},
      {deleteMacro_, K::kDeleteMacro, normal, hover, pressed}, {insertEvent_, K::kInsertEvent, normal, hover, pressed},
      {deleteEvent_, K::kDeleteEvent, normal, hover, pressed}, {modifyEvent_, K::kModifyEvent, normal, hover, pressed},
      {noDelay_, K::kNoDelayCheck, normal, hover, pressed},    {keyChoice_, K::kKeyChoice, normal, normal, pressed},
      {delayChoice_, K::kDelayChoice, normal, normal, pressed}, {upperPanel_, K::kUpperPanel, hover, hover, hover},
      {lowerPanel_, K::kLowerPanel, hover, hover, hover},      {ok_, K::kOk, normal, hover, pressed},
  };
  // The fonts are set before Create, so the button has them from its first message onward.
  for (const auto& b : buttons) {
    b.button.fonts = &services_.app.fonts;
    b.button.Create(ScaledRect(hwnd_, b.rect), hwnd_);
    b.button.SetPictures(b.normal, b.hover, b.pressed, b.normal, b.rect.left, b.rect.top, normal);
  }

  // Only Record and Ok draw text captions; the other buttons show pictures with tooltips.
  for (CGDIBitmapBtn* button : {&record_, &ok_}) button->UseTextCaptions();
  record_.SetCaption(Text(language, "str_macro_start"));
  ok_.SetCaption(Text(language, "str_ok"));
  newMacro_.SetTooltip(Text(language, "str_new_macro"));
  deleteMacro_.SetTooltip(Text(language, "str_del_macro"));
  insertEvent_.SetTooltip(Text(language, "str_macro_new"));
  deleteEvent_.SetTooltip(Text(language, "str_macro_del"));
  // Its own text, not the delete-macro one: the two buttons must not read alike.
  modifyEvent_.SetTooltip(Text(language, "str_macro_modify"));
  // The three choices toggle a checked state instead of acting as plain push buttons.
  for (CGDIBitmapBtn* check : {&noDelay_, &keyChoice_, &delayChoice_}) check->checkMode = true;
  // The two choices and Ok start hidden; SyncEditor shows them when the model's editor view asks
  // for them.
  for (CGDIBitmapBtn* hidden : {&keyChoice_, &delayChoice_, &ok_}) hidden->ShowWindow(SW_HIDE);
  // The command table is keyed on the button windows, so it can only be filled once they all
  // exist.
  FillCommandTable();
}

void CMacroDlg::DescribeControls() {
  const LanguageTable& language = services_.app.language;
  // Record's caption says Stop while a recording runs; a key ends nothing then, as every key is recorded.
  DescribeButton(record_, ButtonRole::Push, [this] { return record_.Caption(); });
  const std::pair<CGDIBitmapBtn&, const char*> plain[] = {
      {newMacro_, "str_new_macro"},      {deleteMacro_, "str_del_macro"}, {insertEvent_, "str_macro_new"},
      {deleteEvent_, "str_macro_del"},   {modifyEvent_, "str_macro_modify"}};
  for (const auto& [button, key] : plain) DescribeButton(button, ButtonRole::Push, Spoken(language, key));
  DescribeButton(noDelay_, ButtonRole::CheckBox, Spoken(language, "str_macro_delay"));
  DescribeButton(keyChoice_, ButtonRole::Radio, Spoken(language, "str_macro_msg6"));
  DescribeButton(delayChoice_, ButtonRole::Radio, Spoken(language, "str_macro_msg7"));
  DescribeButton(ok_, ButtonRole::Push, [this] { return ok_.Caption(); });
  // The panels are described as pictures with no name.
  for (CGDIBitmapBtn* panel : {&upperPanel_, &lowerPanel_}) DescribeButton(*panel, ButtonRole::Picture, {});
  DescribeList(macroList_, Spoken(language, "str_macro_list"));
  DescribeList(eventList_, Spoken(language, "str_macro_event"));
  DescribeField(LoopEdit(), Spoken(language, "str_macro_loop"));
  DescribeField(ValueEdit(), Spoken(language, "str_macro_msg7"));
}

void CMacroDlg::AppendFocusStops(FocusStops& stops) {
  // While KeysAreInput() is true, the page adds no focus stops at all.
  if (KeysAreInput()) return;
  // The order of this list is the order of the page's focus stops.
  for (HWND control : {macroList_.GetSafeHwnd(), newMacro_.GetSafeHwnd(), deleteMacro_.GetSafeHwnd(),
                       eventList_.GetSafeHwnd(), insertEvent_.GetSafeHwnd(), deleteEvent_.GetSafeHwnd(),
                       modifyEvent_.GetSafeHwnd(), record_.GetSafeHwnd(), noDelay_.GetSafeHwnd(), LoopEdit()}) {
    stops.push_back({control});
  }
  for (CGDIBitmapBtn* choice : {&keyChoice_, &delayChoice_})
    stops.push_back({.window = *choice, .group = 30, .current = choice->IsChecked(), .oneChoice = true});
  stops.push_back({ValueEdit()});
  stops.push_back({ok_});
}

void CMacroDlg::PlaceEdits() {
  const struct {
    int id;
    layout::Rect rect;
  } edits[2] = {{kLoopEditId, K::kLoopEdit}, {kValueEditId, K::kValueEdit}};
  for (const auto& edit : edits) {
    // The edits come from the dialog template. One that is missing is skipped, and the handle
    // calls below it are then made on null.
    HWND window = GetDlgItem(edit.id);
    if (!window) continue;
    const layout::Rect rect = Scale()(edit.rect);
    ::MoveWindow(window, rect.left, rect.top, rect.Width(), rect.Height(), FALSE);
    ::SendMessageW(window, EM_LIMITTEXT, kEditLimit, 0);
  }
  // These starting texts go in through SetEditText, so the model is not told of them as typing.
  SetEditText(LoopEdit(), u"1");
  SetEditText(ValueEdit(), u"777");
  ::ShowWindow(LoopEdit(), SW_SHOW);
  ::ShowWindow(ValueEdit(), SW_HIDE);
}

void CMacroDlg::CreateLists() {
  const struct {
    CListBoxEx& list;
    layout::Rect rect;
    UINT id;
    bool rename;
  } lists[2] = {{macroList_, K::kMacroList, kMacroListId, true}, {eventList_, K::kEventList, kEventListId, false}};
  for (const auto& l : lists) {
    l.list.fonts = &services_.app.fonts;
    // A list that fails to create is skipped and keeps no styling.
    if (!l.list.Create(kListStyle, ScaledRect(hwnd_, l.rect), hwnd_, l.id)) continue;
    l.list.itemHeight = Scale()(K::kListRowHeight);
    l.list.textColour = ToColorRef(palette::kText);
    l.list.selectedTextColour = ToColorRef(palette::kAccent);
    l.list.selectionColour = ToColorRef(palette::kListSelection);
    l.list.SetBackgroundBrush(Brush(CreateSolidBrush(ToColorRef(palette::kBlack))));
    // Only the macro list allows renaming; OnListRename ignores every other list.
    l.list.renameEnabled = l.rename;
  }
}

void CMacroDlg::SetEditText(HWND edit, const std::u16string& text) {
  // Unchanged text is not rewritten, so no EN_CHANGE is raised for it.
  if (!edit || FromWide(WindowText(edit)) == text) return;
  // SetWindowTextW sends EN_CHANGE while it runs. The flag makes OnCommand ignore that message
  // instead of sending the text back to the model.
  settingText_ = true;
  ::SetWindowTextW(edit, ToWide(text).c_str());
  settingText_ = false;
}

// Called before each action, so the model works on the event row that the user has selected.
void CMacroDlg::PullEventSelection() { model_.EventSelected(ListSelection(eventList_)); }

void CMacroDlg::Sync() {
  const MacroListModel& macros = model_.macros();
  // The selection is set only when it differs from the model's, which avoids scrolling the list
  // for nothing.
  if (ListSelection(macroList_) != macros.selection) macroList_.SendMessage(LB_SETCURSEL, macros.selection);
  SyncEventList();
  SetEditText(LoopEdit(), model_.loopText());
  // The model gives a language key, and its text becomes Record's caption.
  const std::wstring caption = Text(services_.app.language, std::string(model_.recordCaptionKey()).c_str());
  if (record_.Caption() != caption) record_.SetCaption(caption);
  const bool enabled = model_.buttonsEnabled();
  for (CGDIBitmapBtn* button : {&newMacro_, &deleteMacro_, &insertEvent_, &deleteEvent_, &modifyEvent_}) {
    if (button->IsWindowEnabled() != enabled) button->EnableWindow(enabled);
  }
  noDelay_.SetChecked(model_.noDelay());
  SyncEditor();
}

void CMacroDlg::SyncEventList() {
  const EventListModel& events = model_.events();
  HWND list = eventList_;
  const int shown = static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0));
  const int wanted = static_cast<int>(events.rows.size());
  // Rows up to the first difference stay; a recording only ever appends.
  int same = 0;
  while (same < shown && same < wanted) {
    const EventRow& row = events.rows[static_cast<std::size_t>(same)];
    // A row counts as unchanged only if both its item data and its text match the model's row.
    if (static_cast<std::uint32_t>(::SendMessageW(list, LB_GETITEMDATA, same, 0)) != row.ItemData() ||
        FromWide(ListText(list, same)) != row.text) {
      break;
    }
    ++same;
  }
  // Above 8 added or removed rows, redrawing is paused so the list repaints once. Example: shown
  // 20 and wanted 5, differing at row 3, deletes 17 rows.
  const bool bulk = wanted - same > 8 || shown - same > 8;
  if (bulk) ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  // Rows are deleted from the end backward, so the indices still to be deleted stay valid.
  for (int row = shown - 1; row >= same; --row) ::SendMessageW(list, LB_DELETESTRING, row, 0);
  for (int row = same; row < wanted; ++row) {
    const EventRow& event = events.rows[static_cast<std::size_t>(row)];
    const std::wstring text = ToWide(event.text);
    const LRESULT at = ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // A negative result means the row was not added, so no item data is set for it.
    if (at >= 0) ::SendMessageW(list, LB_SETITEMDATA, at, event.ItemData());
  }
  if (bulk) {
    ::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    // Redrawing was off during the changes, so the whole list is invalidated once it is back on.
    InvalidateRect(list, nullptr, TRUE);
  }
  // Setting the selection also scrolls it into view: the newest recorded key stays visible.
  if (ListSelection(list) != events.selection || same < wanted) ::SendMessageW(list, LB_SETCURSEL, events.selection, 0);
}

void CMacroDlg::SyncEditor() {
  const MacroEditorView& view = model_.editor();
  // Shows or hides a window only when its visibility differs from the wanted state.
  auto show = [](CWnd& window, bool visible) {
    if (window.IsWindowVisible() != visible) window.ShowWindow(visible ? SW_SHOW : SW_HIDE);
  };
  show(upperPanel_, view.upperPanel);
  show(lowerPanel_, view.lowerPanel);
  show(keyChoice_, view.choicesVisible);
  show(delayChoice_, view.choicesVisible);
  keyChoice_.SetChecked(view.keyChoiceChecked);
  delayChoice_.SetChecked(view.delayChoiceChecked);
  SetEditText(ValueEdit(), view.valueText);
  // The edit is a plain HWND, so the same comparison is done here directly on the handle.
  if ((::IsWindowVisible(ValueEdit()) != FALSE) != view.valueEditVisible) {
    ::ShowWindow(ValueEdit(), view.valueEditVisible ? SW_SHOW : SW_HIDE);
  }
  show(ok_, view.okVisible);
  // While recording the editor takes no input, should it be on screen.
  const bool editorEnabled = model_.editorEnabled();
  for (CGDIBitmapBtn* control : {&keyChoice_, &delayChoice_, &ok_}) {
    if (control->IsWindowEnabled() != editorEnabled) control->EnableWindow(editorEnabled);
  }
  if ((::IsWindowEnabled(ValueEdit()) != FALSE) != editorEnabled) ::EnableWindow(ValueEdit(), editorEnabled);
  // Only the hint rectangle is repainted, and only when the hint text changes; DoPaint draws it
  // from shownHint_.
  if (shownHint_ != model_.hintText()) {
    shownHint_ = model_.hintText();
    RECT hint = ScaledRect(hwnd_, K::kHint);
    InvalidateRect(hwnd_, &hint, FALSE);
  }
}

void CMacroDlg::StopRecording() {
  // Does nothing before the window exists, since Sync would touch controls that are not there yet.
  if (!hwnd_) return;
  PullEventSelection();
  model_.StopRecording();
  Sync();
}

void CMacroDlg::FillCommandTable() {
  // The panels only cover: they have no entry.
  CommandTable& commands = Commands();
  commands.Add(record_, [this] {
    model_.RecordClicked();
    Clicked();
  });
  commands.Add(newMacro_, [this] {
    // When the model refuses to create a macro, the list and the page are left untouched.
    if (!model_.NewMacro()) return;
    const MacroListItem& row = model_.macros().rows.back();
    // The new row opens its name editor at once.
    macroList_.AddRow(row.macroId, ToWide(row.name), 0, true);
    Clicked();
  });
  commands.Add(deleteMacro_, [this] {
    // The index is taken before the deletion. Example: with 3 rows and selection 1, the model
    // drops to 2 rows and list row 1 is deleted.
    const int row = model_.macros().selection;
    const std::size_t before = model_.macros().rows.size();
    model_.DeleteMacro();
    // The list row is removed only if the model really removed a macro.
    if (model_.macros().rows.size() < before) macroList_.SendMessage(LB_DELETESTRING, row);
    Clicked();
  });
  const std::pair<const CWnd&, void (MacroPage::*)()> plain[] = {
      {insertEvent_, &MacroPage::InsertEvent}, {keyChoice_, &MacroPage::KeyChoiceClicked},
      {ok_, &MacroPage::OkClicked},            {deleteEvent_, &MacroPage::DeleteEvent},
      {noDelay_, &MacroPage::NoDelayClicked}};
  // Each entry applies a MacroPage member function to model_. The act is captured by value, so
  // each lambda keeps its own.
  for (const auto& [button, act] : plain) {
    commands.Add(button, [this, act = act] {
      (model_.*act)();
      Clicked();
    });
  }
  // A delay is typed at once.
  commands.Add(delayChoice_, [this] {
    model_.DelayChoiceClicked();
    // Passing true moves focus into the value edit after the sync.
    Clicked(true);
  });
  commands.Add(modifyEvent_, [this] {
    model_.ModifyEvent();
    Clicked(true);
  });
}

void CMacroDlg::Clicked(bool typeValue) {
  // Every action ends with a full sync of the page, then optionally moves focus to the value edit.
  Sync();
  if (typeValue) ::SetFocus(ValueEdit());
}

bool CMacroDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const HWND sender = reinterpret_cast<HWND>(lParam);
  const WORD code = HIWORD(wParam);
  // Messages from both edits are consumed here. Only EN_CHANGE that SetEditText did not cause goes
  // to the model.
  if (sender && sender == LoopEdit()) {
    if (code == EN_CHANGE && !settingText_) model_.LoopEdited(FromWide(WindowText(sender)));
    return true;
  }
  if (sender && sender == ValueEdit()) {
    if (code == EN_CHANGE && !settingText_) model_.ValueEdited(FromWide(WindowText(sender)));
    return true;
  }
  if (sender && (code == BN_CLICKED || code == BN_DOUBLECLICKED)) {
    // The model gets the current event selection before the button's command runs from the table.
    PullEventSelection();
    Commands().Dispatch(lParam);
  }
  // Button clicks also reach the base page's OnCommand after the table has dispatched them.
  return CPageDlg::OnCommand(wParam, lParam);
}

void CMacroDlg::OnListSelChange(WPARAM listId) {
  // An event-row selection only updates the model; the page is not synced for it.
  if (listId == kEventListId) {
    model_.EventSelected(ListSelection(eventList_));
    return;
  }
  if (listId != kMacroListId) return;
  // The event selection is stored before the macro changes, and then everything is synced.
  PullEventSelection();
  model_.MacroSelectionChanged(ListSelection(macroList_));
  Sync();
}

void CMacroDlg::OnListRename(WPARAM listId, LPARAM row) {
  if (listId != kMacroListId) return;
  const int renamed = static_cast<int>(row);
  // The new name is read back from the list row, which the list's name editor has already changed.
  model_.MacroRenamed(renamed, FromWide(ListText(macroList_, renamed)));
}

LRESULT CMacroDlg::OnKeyHooked(WPARAM key, LPARAM flags) {
  // The model's result becomes the message's result. Only the event list and the editor are synced
  // after a hooked key.
  const int result = model_.KeyHooked(static_cast<std::uint32_t>(key), static_cast<std::uint32_t>(flags));
  SyncEventList();
  SyncEditor();
  return result;
}

void CMacroDlg::OnLoopCheck() {
  const auto corrected = model_.CheckLoopEdit();
  if (!corrected) return;
  // SetEditText raises no EN_CHANGE here, so the model is told of the corrected text directly.
  SetEditText(LoopEdit(), *corrected);
  model_.LoopEdited(*corrected);
}

HBRUSH CMacroDlg::OnCtlColor(HDC dc, HWND control) {
  // Only the two edits get the page's colours, and only if the brush was created. Any other
  // control gets the system's colours.
  if ((control != LoopEdit() && control != ValueEdit()) || !editBrush_) return nullptr;
  SetTextColor(dc, ToColorRef(palette::kAccent));
  SetBkColor(dc, ToColorRef(palette::kEditField));
  return editBrush_.Get();
}

bool CMacroDlg::PreTranslateMessage(MSG* message) {
  // Enter, Escape, Space and F1 neither close the page nor press a button. The name editor of the macro
  // list takes Enter, Escape and Space before this filter (Space types, Enter commits, Escape cancels).
  const bool f1 = (message->message == WM_KEYDOWN || message->message == WM_KEYUP) && message->wParam == VK_F1;
  // Swallowing applies only to messages aimed at the page or its descendants. F1 is swallowed on
  // both key down and key up.
  if ((IsSwallowedKey(*message) || f1) && (message->hwnd == hwnd_ || IsChild(hwnd_, message->hwnd))) {
    return true;
  }
  return CPageDlg::PreTranslateMessage(message);
}

void CMacroDlg::DoPaint(HDC dc) {
  // The base page paints first, and the labels and the hint are drawn over it.
  CPageDlg::DoPaint(dc);
  const LanguageTable& language = services_.app.language;
  const TextPainter painter(dc, LabelFont(), ToColorRef(palette::kText), Scale());
  auto draw = [&](const std::wstring& text, const layout::Rect& area, UINT align) {
    painter.Draw(text, area, align | kLabelFormat);
  };
  for (const layout::TextBox& label : K::kTexts) draw(Text(language, label.key), label.rect, AlignFormat(label.align));
  if (!shownHint_.empty()) draw(ToWide(shownHint_), K::kHint, DT_LEFT);
}

LRESULT CMacroDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kKeyHookMessage:
      return OnKeyHooked(wParam, lParam);
    case ListSelChangeMessage:
      OnListSelChange(wParam);
      return 0;
    case ListRenameMessage:
      OnListRename(wParam, lParam);
      return 0;
    case WM_TIMER:
      // Timers other than the loop check go on to the base page.
      if (wParam == kLoopCheckTimer) {
        OnLoopCheck();
        return 0;
      }
      break;
    case WM_DESTROY:
      // Keys must stop coming to a window that is going; a recording under way (the program quit from the
      // tray) is kept rather than lost, without telling windows that are going too.
      model_.OnMacrosChanged({});
      if (model_.recording()) model_.StopRecording();
      hook_.SetHookStatus(false);
      KillTimer(kLoopCheckTimer);
      // The message goes on to the base page, so its own WM_DESTROY handling still runs.
      break;
    default:
      break;
  }
  return CPageDlg::WindowProc(message, wParam, lParam);
}

}  // namespace tarn::win
