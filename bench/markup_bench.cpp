// Building the element index of large generated documents, side by side with pugixml parsing the same
// bytes. Each case runs for at least a second, five times over, and is judged by the median of the five, so
// one slow iteration on a busy machine cannot decide a ratio. Ends with the ratio per document, the worst
// document's ("worst document ours/pugixml = R") and "ratio ours/pugixml = R": time per byte of our index
// divided by pugixml's parse over all documents.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <pugixml.hpp>
#include <string>

#include "core/i18n/markup_document.h"
#include "core/platform/portable/iconv_code_pages.h"
#include "core/util/text.h"

namespace {

// Small elements with attributes and short texts: the index does most of the work.
std::string MarkupHeavy(std::size_t bytes) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<catalog>\n";
  for (unsigned i = 0; out.size() < bytes; ++i) {
    const std::string n = std::to_string(i);
    out += "  <item id=\"" + n + "\" kind=\"k" + std::to_string(i % 7) + "\"><name>Item " + n +
           "</name><price cur=\"EUR\">" + std::to_string(i % 1000) + ".50</price><tags><tag>red</tag>"
           "<tag>small</tag></tags><note/><!-- " + n + " --></item>\n";
  }
  return out + "</catalog>\n";
}

// Long paragraphs between few tags: scanning text dominates.
std::string TextHeavy(std::size_t bytes) {
  static const std::string kSentence =
      "The quick brown fox jumps over the lazy dog while the mouse keeps its settings &amp; its macros. ";
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<book>\n";
  for (unsigned i = 0; out.size() < bytes; ++i) {
    out += "<chapter n=\"" + std::to_string(i) + "\"><title>Chapter " + std::to_string(i) + "</title><p>";
    for (int k = 0; k < 40; ++k) out += kSentence;
    out += "</p></chapter>\n";
  }
  return out + "</book>\n";
}

struct Document {
  std::string utf8;
  std::u16string text;
};

const Document& Get(bool markupHeavy, std::size_t megabytes) {
  static std::map<std::pair<bool, std::size_t>, Document> cache;
  Document& doc = cache[{markupHeavy, megabytes}];
  if (doc.utf8.empty()) {
    doc.utf8 = markupHeavy ? MarkupHeavy(megabytes << 20) : TextHeavy(megabytes << 20);
    doc.text = tarn::FromUtf8(doc.utf8);
  }
  return doc;
}

void OursIndex(benchmark::State& state) {
  const Document& doc = Get(state.range(0) != 0, std::size_t(state.range(1)));
  tarn::MarkupDocument markup;
  markup.SetText(doc.text);
  for (auto _ : state) {
    const bool wellFormed = markup.Parse();
    benchmark::DoNotOptimize(wellFormed);
  }
  if (!markup.Parse()) state.SkipWithError("document not well-formed");
  state.SetBytesProcessed(std::int64_t(state.iterations() * doc.utf8.size()));
  state.counters["elements"] = double(markup.ElementCount());
}

void PugixmlParse(benchmark::State& state) {
  const Document& doc = Get(state.range(0) != 0, std::size_t(state.range(1)));
  for (auto _ : state) {
    pugi::xml_document xml;
    const pugi::xml_parse_result result = xml.load_buffer(doc.utf8.data(), doc.utf8.size());
    if (!result) state.SkipWithError(result.description());
    benchmark::DoNotOptimize(xml);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations() * doc.utf8.size()));
}

// Our whole read: decoding the file's bytes to UTF-16, then the index.
void OursReadAndIndex(benchmark::State& state) {
  const Document& doc = Get(state.range(0) != 0, std::size_t(state.range(1)));
  tarn::IconvCodePages codePages;
  const tarn::ByteView bytes(reinterpret_cast<const std::uint8_t*>(doc.utf8.data()), doc.utf8.size());
  for (auto _ : state) {
    tarn::MarkupDocument markup;
    markup.ReadTextBytes(bytes, codePages);
    benchmark::DoNotOptimize(markup.Parse());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations() * doc.utf8.size()));
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"markup", "MB"});
  for (int markup : {1, 0})
    for (int megabytes : {4, 32}) b->Args({markup, megabytes});
  b->Unit(benchmark::kMillisecond);
  b->MinTime(1.0);
  b->Repetitions(5);
  b->ReportAggregatesOnly(true);
}

BENCHMARK(OursIndex)->Apply(Sizes);
BENCHMARK(PugixmlParse)->Apply(Sizes);
BENCHMARK(OursReadAndIndex)->Apply(Sizes);

// Collects the time of each run to compare the two sides per document.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
      const std::string name = run.benchmark_name();
      const std::string family = name.substr(0, name.find('/'));
      std::string args = name.substr(name.find('/'));
      args = args.substr(0, args.find("/min_time"));
      args = args.substr(0, args.find("/repeats"));
      // CPU time: the machine is shared, and waiting for a core is not the parser's time.
      times_[family][args] = run.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Total time over the same documents, so the ratio is one of time per byte.
  double Ratio(const std::string& ours, const std::string& theirs) const {
    double a = 0, b = 0;
    for (const auto& [args, time] : times_.at(theirs)) {
      const auto it = times_.at(ours).find(args);
      if (it == times_.at(ours).end()) continue;
      a += it->second;
      b += time;
    }
    return b > 0 ? a / b : 0;
  }
  bool Has(const std::string& family) const { return times_.count(family) != 0; }
  // Prints each document's ratio; returns the largest.
  double PrintEach(const std::string& ours, const std::string& theirs) const {
    double worst = 0;
    for (const auto& [args, time] : times_.at(theirs)) {
      const auto it = times_.at(ours).find(args);
      if (it == times_.at(ours).end() || time <= 0) continue;
      std::printf("  %s%s: %.2f\n", ours.c_str(), args.c_str(), it->second / time);
      worst = std::max(worst, it->second / time);
    }
    return worst;
  }

 private:
  std::map<std::string, std::map<std::string, double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
  // Large blocks from the heap and kept there: neither side pays fresh page faults on every parse, so
  // the numbers do not depend on which benchmark happened to free memory first.
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (!reporter.Has("OursIndex") || !reporter.Has("PugixmlParse")) return 0;
  std::printf("per document, ours/pugixml:\n");
  const double worst = reporter.PrintEach("OursIndex", "PugixmlParse");
  if (reporter.Has("OursReadAndIndex"))
    std::printf("read and index ours/pugixml = %.2f\n", reporter.Ratio("OursReadAndIndex", "PugixmlParse"));
  std::printf("worst document ours/pugixml = %.2f\n", worst);
  std::printf("ratio ours/pugixml = %.2f\n", reporter.Ratio("OursIndex", "PugixmlParse"));
  benchmark::Shutdown();
  return 0;
}
