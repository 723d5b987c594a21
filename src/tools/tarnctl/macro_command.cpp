// tarnctl macro: what the mouse receives for a stored macro.

#include <iostream>
#include <nlohmann/json.hpp>

#include "core/device/macro_encoding.h"
#include "core/macros/macro_record.h"
#include "tools/tarnctl/commands.h"

namespace tarnctl {

namespace {

constexpr const char* kUsage = "macro encode RECORD.bin";

int Encode(const Args& args) {
  if (args.size() != 1) return Usage(kUsage);
  std::string error;
  const auto record = ReadHostFile(args[0], error);
  if (!record) return Fail(error);
  // The size is checked before decoding, so a file shorter than the header gets its own message
  // with both byte counts, e.g. a 10-byte file is reported with its 10 bytes and the header's
  // size.
  if (record->size() < tarn::kMacroRecordHeaderSize)
    return Fail(args[0] + ": not a macro record (" + std::to_string(record->size()) + " bytes, the header alone has " +
                std::to_string(tarn::kMacroRecordHeaderSize) + ")");
  const auto macro = tarn::DecodeMacroRecord(*record);
  // When decoding fails, the message sets the event count stored in the header against the file's
  // size.
  if (!macro)
    return Fail(args[0] + ": " + std::to_string(tarn::ReadU32(*record, tarn::kMacroRecordEventCountOffset)) +
                " events do not fit into " + std::to_string(record->size()) + " bytes");
  tarn::MacroBlock block;
  // One JSON line: the unit count EncodeMacroBlock returns and the whole block in hex.
  const int units = tarn::EncodeMacroBlock(*macro, block);
  std::cout << nlohmann::ordered_json{{"units", units}, {"block", tarn::ToHex(block)}}.dump() << "\n";
  return 0;
}

}  // namespace

int MacroCommand(const Args& args) {
  // Only "encode" is known; its handler gets the arguments after that word.
  if (!args.empty() && args[0] == "encode") return Encode(Args(args.begin() + 1, args.end()));
  return Usage(kUsage);
}

}  // namespace tarnctl
