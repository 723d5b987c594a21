// The helpers every command shares: files of the host, and how a command says it refused.

#include <fstream>
#include <iostream>
#include <iterator>

#include "tools/tarnctl/commands.h"

namespace tarnctl {

// Reads the whole file as binary; on failure `error` names the path and nothing is returned. An
// empty file gives an empty byte vector, not nothing.
std::optional<tarn::Bytes> ReadHostFile(const std::filesystem::path& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path.string();
    return std::nullopt;
  }
  // Only bad() counts as a read failure, because reaching the end of the file is the normal way
  // this copy stops.
  tarn::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = "cannot read " + path.string();
    return std::nullopt;
  }
  return bytes;
}

bool WriteHostFile(const std::filesystem::path& path, tarn::ByteView bytes, std::string& error) {
  // trunc drops any earlier content. The stream state checked after write covers both a failed
  // open and a failed write, and `error` is set only then.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) error = "cannot write " + path.string();
  return bool(out);
}

int Fail(const std::string& message) {
  std::cerr << "tarnctl: " << message << "\n";
  return 1;
}

int Usage(const std::string& usage) {
  std::cerr << "usage: tarnctl " << usage << "\n";
  return 2;
}

}  // namespace tarnctl
