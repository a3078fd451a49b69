// Fixture pictures of the thumbnail benchmarks: photo-like JPEGs of 4000 × 3000 pixels, made
// once into a folder and reused by later runs.
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace bench_pictures {

constexpr int kWidth = 4000, kHeight = 3000;

// Smooth shading with fine noise, so the files are as large as a camera's.
inline QImage make_picture(int index) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  QRandomGenerator random(quint32(index + 1));
  for (int y = 0; y < kHeight; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < kWidth; ++x) {
      const int noise = int(random.bounded(24u)) - 12;
      line[x] = qRgb(std::clamp((x * 255 / kWidth + index * 7) % 256 + noise, 0, 255),
                     std::clamp(y * 255 / kHeight + noise, 0, 255),
                     std::clamp(((x + y) / 40 % 2) * 90 + 60 + noise, 0, 255));
    }
  }
  return image;
}

inline QString picture_path(const QString& folder, int index) {
  return QDir(folder).filePath(QString("picture%1.jpg").arg(index, 3, 10, QChar('0')));
}

// The first `count` pictures of the folder, made where missing (on every core); empty when one
// cannot be written.
inline QStringList prepare(const QString& folder, int count) {
  QDir().mkpath(folder);
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  auto work = [&] {
    for (int i = next++; i < count && !failed; i = next++) {
      const QString file = picture_path(folder, i);
      if (QFileInfo::exists(file)) continue;
      if (i % 50 == 0) std::printf("generating %s ...\n", qPrintable(file));
      // Written under a temporary name first: an interrupted run leaves no cut picture behind.
      const QString part = file + ".part";
      QImageWriter writer(part, "jpeg");
      writer.setQuality(90);
      if (!writer.write(make_picture(i)) || !QFile::rename(part, file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        failed = true;
      }
    }
  };
  std::vector<std::thread> threads;
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned t = 0; t < cores; ++t) threads.emplace_back(work);
  for (std::thread& t : threads) t.join();
  if (failed) return {};
  QStringList files;
  for (int i = 0; i < count; ++i) files << picture_path(folder, i);
  return files;
}

}  // namespace bench_pictures
