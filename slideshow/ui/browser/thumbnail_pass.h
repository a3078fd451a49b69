// TThumbnailPass: makes the picture list's thumbnails on a pool of worker threads (one per core)
// and hands each finished cell back on the user-interface thread, where the list applies them in
// its own order. Nothing here re-enters the event loop.
//
// A newer folder, list or thumbnail change calls Restart(): every job not named to be kept is
// abandoned at once. A queued abandoned job does no work when its turn comes, a running one
// finishes on its thread and its result is thrown away, so the list never sees a cell of an older
// change. Kept jobs (a file listed again unchanged by a rebuild) go on and count as the new
// change's own.
#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>

#include "slideshow/core/picture_list_thumbnail.h"

class TThumbnailPass : public QObject {
 public:
  explicit TThumbnailPass(QObject* parent = nullptr);
  // Abandons the queued jobs and waits for the few running decodes (no event loop).
  ~TThumbnailPass() override;

  // Queues a thumbnail; the answer identifies the job (never 0).
  quint64 Add(const picture_list_thumbnail::request& request);
  // A cell that is already made (kept by a rebuild) joins as a finished job.
  quint64 Offer(picture_list_thumbnail::result made);
  // Abandons every job but those in `keep`, with their results.
  void Restart(const QSet<quint64>& keep = {});
  // Whether a job is still wanted (waiting for its result, or finished and not taken).
  bool Wanted(quint64 job) const { return waiting_.contains(job) || results_.contains(job); }
  // The result of a finished job, handed over once.
  std::optional<picture_list_thumbnail::result> Take(quint64 job);
  // Wanted jobs whose results have not arrived yet.
  int Outstanding() const { return static_cast<int>(waiting_.size()); }
  // Forgets results nobody took (their items left the list) once no job is outstanding.
  void DropUnclaimed();

  // The worker threads, which the picture windows share for their full pictures.
  QThreadPool& Pool() { return pool_; }

  // Called on the user-interface thread after a result has arrived.
  std::function<void()> OnReady;

  // With counting on, how many times each file has been decoded by the workers since (for the
  // tests and the benchmark: each file is read once per thumbnail change).
  void CountDecodes(bool on);
  QHash<QString, int> DecodeCounts() const;

 private:
  void Arrived(quint64 job, picture_list_thumbnail::result made);

  struct Shared;
  std::shared_ptr<Shared> shared_;
  QThreadPool pool_;
  quint64 next_job_ = 0;
  QSet<quint64> waiting_;
  QHash<quint64, picture_list_thumbnail::result> results_;
};
