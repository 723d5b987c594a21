/*
 * Stands in for the program's dialogs. Each chooser, picker or combination dialog takes its answer
 * from the front of a queue the test fills, and an empty queue answers as Cancel. Info boxes
 * return infoAnswer, and their texts, modes, picker preselects and file choosers are logged for
 * checks. whileOpen runs while an info box, a file chooser or the combination dialog is open, so a
 * test can act as a timer would.
 */
#pragma once
// Dialogs answered from a script, recording what was asked.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/keys/combo_key_data.h"
#include "core/platform/dialogs_port.h"

namespace tarn::testing {

class ScriptedDialogs final : public DialogsPort {
 public:
  bool ShowInfoBox(std::u16string_view text, InfoBoxMode mode) override {
    infoBoxes.emplace_back(text);
    infoModes.push_back(mode);
    if (whileOpen) whileOpen();
    return infoAnswer;
  }
  // The combination answer is queued as ComboKeyData and handed back as plain Bytes, and whileOpen
  // runs before the queue is read, so a timer action can still change the queue first.
  std::optional<Bytes> RunComboKeyDialog() override {
    if (whileOpen) whileOpen();
    const auto block = Next(combos, "combo");
    if (!block) return std::nullopt;
    return Bytes(block->begin(), block->end());
  }
  std::optional<MacroPick> RunMacroPicker(std::uint32_t preselect) override {
    pickerPreselects.push_back(preselect);
    return Next(picks, "picker");
  }
  std::optional<std::u16string> ChooseFile(const FileChooser& chooser) override {
    fileChoosers.push_back(chooser);
    if (whileOpen) whileOpen();
    return Next(files, "file");
  }
  std::optional<std::u16string> ChooseSaveFile(const FileChooser& chooser) override {
    fileChoosers.push_back(chooser);
    return Next(saveFiles, "save file");
  }
  std::optional<std::u16string> ChooseFolder() override { return Next(folders, "folder"); }

  // Runs while a box, a file chooser or the combination dialog is open, as the timers of its message loop
  // would.
  std::function<void()> whileOpen;
  bool infoAnswer = true;
  std::vector<std::u16string> infoBoxes;
  std::vector<InfoBoxMode> infoModes;
  std::deque<std::optional<ComboKeyData>> combos;
  std::deque<std::optional<MacroPick>> picks;
  std::vector<std::uint32_t> pickerPreselects;
  std::deque<std::optional<std::u16string>> files;
  std::deque<std::optional<std::u16string>> saveFiles;
  std::vector<FileChooser> fileChoosers;
  std::deque<std::optional<std::u16string>> folders;
  std::vector<std::string> opened;

 private:
  // The dialog's name is logged in opened even when it is cancelled. A queued nullopt also
  // cancels, so a test can cancel one dialog and answer the next.
  template <typename T>
  std::optional<T> Next(std::deque<std::optional<T>>& queue, const char* what) {
    opened.push_back(what);
    if (queue.empty()) return std::nullopt;  // cancelled
    auto answer = queue.front();
    queue.pop_front();
    return answer;
  }
};

}  // namespace tarn::testing
