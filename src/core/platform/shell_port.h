#pragma once
// What the program asks of the Windows shell for software actions.

#include <string_view>

namespace tarn {

class ShellPort {
 public:
  virtual ~ShellPort() = default;
  // Plays a sound file without waiting; a sound still playing is cut off.
  virtual void PlaySoundFile(std::u16string_view path) = 0;
  // The shell's "open" verb on a text (program, file or folder), no parameters, normal show state.
  virtual void Open(std::u16string_view target) = 0;
  // Starts a program given by its full path with a command line, normal show state, without waiting.
  virtual void StartProgram(std::u16string_view programPath, std::u16string_view commandLine) = 0;
};

}  // namespace tarn
