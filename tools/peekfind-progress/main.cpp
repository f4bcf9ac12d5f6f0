// peekfind-progress: reads, writes and times progress files from the command line.
//   dump FILE        one line per entry: id|wasCompleted|objectivesCount|itemObjective
//   write FILE       the reverse: lines on stdin, the file written as the game writes it
//   bench FILE N     mean microseconds of N in-memory writes and N reads of FILE's graph
#include <CLI/CLI.hpp>
#include <chrono>
#include <iostream>

#include "Scripts/Managers/Nrbf.h"
#include "tools/peekfind-progress/ProgressLines.h"

namespace {

int Fail(const std::string& message) {
  std::cerr << "peekfind-progress: " << message << "\n";
  return 1;
}

bool Load(const std::string& file, GameData& data) {
  std::string error;
  if (nrbf::ReadFile(file, data, &error)) return true;
  Fail("cannot read " + file + ": " + error);
  return false;
}

int Dump(const std::string& file) {
  GameData data;
  if (!Load(file, data)) return 1;
  progress_lines::Write(data, std::cout);
  return 0;
}

int Write(const std::string& file) {
  GameData data;
  std::string error;
  if (!progress_lines::Read(std::cin, data, error)) return Fail("stdin " + error);
  if (!nrbf::WriteFile(file, data, &error)) return Fail("cannot write " + file + ": " + error);
  return 0;
}

int Bench(const std::string& file, int n) {
  GameData data;
  if (!Load(file, data)) return 1;
  using Clock = std::chrono::steady_clock;
  std::vector<uint8_t> bytes;
  nrbf::Encode(data, bytes);  // warm-up, and the buffer later writes reuse
  auto start = Clock::now();
  size_t sink = 0;
  for (int i = 0; i < n; ++i) {
    nrbf::Encode(data, bytes);
    sink += bytes.size();
  }
  double writeUs = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / n;
  start = Clock::now();
  for (int i = 0; i < n; ++i) {
    GameData copy;
    if (!nrbf::Decode(bytes, copy)) return Fail("the written stream does not read back");
    sink += copy.allLevelData->size();
  }
  double readUs = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / n;
  std::cout.setf(std::ios::fixed);
  std::cout.precision(2);
  std::cout << "write_us " << writeUs << "\nread_us " << readUs << "\n";
  return sink == 0 ? 1 : 0;
}

int Run(int argc, char** argv) {
  CLI::App app{"Reads, writes and times progress files."};
  app.require_subcommand(1);
  std::string file;
  int n = 1000;
  CLI::App* dump = app.add_subcommand("dump", "print one line per level entry");
  dump->add_option("FILE", file, "progress file")->required();
  CLI::App* write = app.add_subcommand("write", "write the file from lines on stdin");
  write->add_option("FILE", file, "progress file")->required();
  CLI::App* bench = app.add_subcommand("bench", "time in-memory writes and reads");
  bench->add_option("FILE", file, "progress file")->required();
  bench->add_option("N", n, "repetitions")->required()->check(CLI::PositiveNumber);
  CLI11_PARSE(app, argc, argv);
  if (*dump) return Dump(file);
  if (*write) return Write(file);
  return Bench(file, n);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}
