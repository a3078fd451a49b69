// Soak of the answer road: tulko answers 40,000 questions through the headless backend, in
// many exercise runs in one process (the log moved onto its dated log many times), and prints
// the time per answer and the peak memory.
// The program's resident memory is sampled while it works: after the start (the headless
// backend holds the whole key script from the start, so its size sets the level) it must stay
// flat to the last answer. Every answer's records must be found in the activity log or the logs
// it was moved to.
//
//   build/bench/answers_soak [total answers, default 40000]
#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"

namespace {

constexpr int kQuestions = 100;
// Every fourth question is first answered wrong (a comment box, left with Esc), then right.
constexpr int kAnswersPerRun = kQuestions + kQuestions / 4;

std::string Exercise() {
  std::string tut;
  for (int i = 1; i <= 19; ++i) tut += "Text line " + std::to_string(i) + "\r\n";
  for (int q = 1; q <= kQuestions; ++q) {
    tut += "@Answer number " + std::to_string(q) + ".\r\n@\r\n# Look again.\r\n#\r\n";
  }
  for (int i = 20; i <= 44; ++i) tut += "Text line " + std::to_string(i) + "\r\n";
  return tut;
}

std::vector<std::string> Script(int runs) {
  std::vector<std::string> keys = {"Enter"};  // the licence notice
  for (int run = 0; run < runs; ++run) {
    keys.push_back("Enter");  // the chooser's selected exercise
    keys.push_back("Enter");  // the preparation's prompt
    for (int q = 1; q <= kQuestions; ++q) {
      if (q > 1) keys.push_back("Abajo");
      if (q % 4 == 0) {
        keys.insert(keys.end(), {"text:wrong", "Enter", "Esc"});
      }
      keys.push_back("text:Answer number " + std::to_string(q) + ".");
      keys.push_back("Enter");
    }
    keys.insert(keys.end(), {"Esc", "Y"});
  }
  return keys;
}

// Resident memory of the running program, sampled from /proc while the harness waits for it.
class RssSampler {
 public:
  explicit RssSampler(std::filesystem::path program) : program_(std::move(program)) {
    thread_ = std::thread([this] { Loop(); });
  }
  ~RssSampler() { Stop(); }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  const std::vector<long>& samples_kb() const { return samples_; }

 private:
  void Loop() {
    pid_t pid = 0;
    while (!stop_) {
      if (pid == 0) pid = FindPid();
      if (pid != 0) {
        const long kb = ResidentKb(pid);
        if (kb > 0) samples_.push_back(kb);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  pid_t FindPid() const {
    DIR* dir = opendir("/proc");
    if (!dir) return 0;
    pid_t found = 0;
    while (dirent* e = readdir(dir)) {
      const pid_t pid = static_cast<pid_t>(std::atol(e->d_name));
      if (pid <= 0) continue;
      std::error_code ec;
      const auto exe = std::filesystem::read_symlink("/proc/" + std::string(e->d_name) + "/exe", ec);
      if (!ec && exe == program_) {
        found = pid;
        break;
      }
    }
    closedir(dir);
    return found;
  }
  static long ResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
  }

  std::filesystem::path program_;
  std::atomic<bool> stop_{false};
  std::vector<long> samples_;
  std::thread thread_;
};

long PeakChildKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss;
}

struct Counts {
  long score_lines = 0, accepted = 0, wrong = 0, summaries = 0, full_marks = 0;
  int log_files = 0;
};

Counts CountRecords(const headless::ProgramFolder& folder) {
  static const std::regex score_line("^ -?[0-9]+\\) +-?[0-9]+ points   [0-9:]{8}$");
  Counts c;
  std::vector<std::string> logs = {"AUXFILES/ACTIVITY.LOG"};
  for (const std::string& name : folder.list()) {
    if (name.size() > 4 && name.substr(name.size() - 4) == ".LOG") logs.push_back(name);
  }
  for (const std::string& log : logs) {
    if (!folder.exists(log)) continue;
    ++c.log_files;
    for (const std::string& line : folder.read_lines(log)) {
      if (std::regex_match(line, score_line)) ++c.score_lines;
      if (line.rfind("  OK = Answer number ", 0) == 0) ++c.accepted;
      if (line == "   *   wrong") ++c.wrong;
      if (line.rfind("Score =", 0) == 0) ++c.summaries;
      if (line == "Percentage = 100%") ++c.full_marks;
    }
  }
  return c;
}

struct Figures {
  long answers = 0;
  double seconds = 0;
  long peak_kb = 0;
  long early_kb = 0;  // resident memory a tenth into the run
  long late_kb = 0;   // the highest resident memory after that
  size_t samples = 0;
  bool ok = false;
};

Figures Soak(int runs) {
  headless::ProgramFolder folder;
  folder.copy_program("tulko");
  folder.copy_from_suite("AUXFILES");
  folder.make_folder("DATA06");
  folder.write_file("AUXFILES/TULKO.INI", "C\r\nEnglish\r\nDATA06\\\r\nSoak\r\nLinux\r\n");
  folder.write_file("DATA06/FILESTUT.IND", "SOAK\r\nSoak\r\n\r\n\r\n\r\n\r\n");
  folder.write_file("DATA06/SOAK.TUT", Exercise());

  headless::RunOptions options;
  options.time_limit_seconds = 3000;
  RssSampler sampler(std::filesystem::canonical(folder.root()) / "tulko");
  const auto start = std::chrono::steady_clock::now();
  const headless::Result r = folder.run("tulko", Script(runs), options);
  const auto stop = std::chrono::steady_clock::now();
  sampler.Stop();

  Figures f;
  f.answers = static_cast<long>(runs) * kAnswersPerRun;
  f.seconds = std::chrono::duration<double>(stop - start).count();
  f.peak_kb = PeakChildKilobytes();
  const std::vector<long>& rss = sampler.samples_kb();
  f.samples = rss.size();
  if (!rss.empty()) {
    const size_t tenth = rss.size() / 10;
    f.early_kb = rss[tenth];
    for (size_t i = tenth; i < rss.size(); ++i) f.late_kb = std::max(f.late_kb, rss[i]);
  }

  const Counts c = CountRecords(folder);
  f.ok = r.exit_code == 3 && r.events_of("error").empty() && c.score_lines == f.answers &&
         c.accepted == static_cast<long>(runs) * kQuestions &&
         c.wrong == static_cast<long>(runs) * (kQuestions / 4) && c.summaries == runs &&
         c.full_marks == runs;
  if (!f.ok) {
    std::fprintf(stderr,
                 "records missing: exit %d, errors %zu, score lines %ld of %ld, accepted %ld, "
                 "wrong %ld, summaries %ld, full marks %ld, log files %d\n",
                 r.exit_code, r.events_of("error").size(), c.score_lines, f.answers, c.accepted,
                 c.wrong, c.summaries, c.full_marks, c.log_files);
  } else {
    std::printf("  %d exercise runs in one process, logs in %d files (the log moved aside %s)\n",
                runs, c.log_files, c.log_files > 1 ? "and appended to" : "never");
  }
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  const long total = argc > 1 ? std::atol(argv[1]) : 40000;
  const int runs = static_cast<int>((total + kAnswersPerRun - 1) / kAnswersPerRun);

  const Figures soak = Soak(runs);
  std::printf("answers: %ld, %.3f ms per answer, %.2f s in all\n", soak.answers,
              1000.0 * soak.seconds / static_cast<double>(soak.answers), soak.seconds);
  std::printf("peak memory %ld KiB; resident a tenth into the run %ld KiB, highest after it "
              "%ld KiB (%zu samples)\n",
              soak.peak_kb, soak.early_kb, soak.late_kb, soak.samples);

  // Flat memory: after the start the program may not keep growing with the answers.
  const long growth_kb = soak.late_kb - soak.early_kb;
  const bool flat = soak.samples >= 10 && growth_kb <= 1024;
  std::printf("memory growth during the run: %ld KiB (%s)\n", growth_kb,
              soak.samples < 10 ? "too few samples" : flat ? "flat" : "GROWING");
  const bool ok = soak.ok && flat;
  std::printf("%s\n", ok ? "every answer has its records; memory stays flat" : "SOAK FAILED");
  return ok ? 0 : 1;
}
