// TThumbnailPass: makes the picture list's thumbnails on a pool of worker threads (one per core)
// and hands each finished cell back on the user-interface thread, where the list applies them in
// its own order. Nothing here re-enters the event loop.
//
// Jobs belong to a generation. Restart() begins a new one: queued jobs of the older generation
// are dropped, running ones finish on their thread and their results are thrown away, so a newer
// folder, list or thumbnail change never sees a cell of an older one.
#pragma once

#include <QHash>
#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "slideshow/core/picture_list_thumbnail.h"

class TThumbnailPass : public QObject {
 public:
  explicit TThumbnailPass(QObject* parent = nullptr);
  // Drops the queued jobs and waits for the few running decodes (no event loop).
  ~TThumbnailPass() override;

  // Queues a thumbnail; the answer identifies the job (never 0).
  quint64 Add(const picture_list_thumbnail::request& request);
  // Abandons every job of the current generation and forgets their results.
  void Restart();
  // The result of a finished job of the current generation, handed over once.
  std::optional<picture_list_thumbnail::result> Take(quint64 job);
  // Jobs of the current generation whose results have not arrived yet.
  int Outstanding() const { return outstanding_; }
  // Forgets results nobody took (their items left the list) once no job is outstanding.
  void DropUnclaimed();

  // Called on the user-interface thread after results have arrived.
  std::function<void()> OnReady;

  // With counting on, how many times each file has been decoded by the workers since (for the
  // tests and the benchmark: each file is read once per thumbnail change).
  void CountDecodes(bool on);
  QHash<QString, int> DecodeCounts() const;

 private:
  void Arrived(quint64 generation, quint64 job, picture_list_thumbnail::result made);

  struct Shared;
  std::shared_ptr<Shared> shared_;
  QThreadPool pool_;
  quint64 generation_ = 1;
  quint64 next_job_ = 0;
  int outstanding_ = 0;
  QHash<quint64, picture_list_thumbnail::result> results_;
};
