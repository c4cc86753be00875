/*
 * Spreads independent jobs over threads that take the next number from a shared counter, and
 * paints a picture with one job per row.
 */
#include "common/paint.h"

#include <atomic>
#include <thread>
#include <vector>

namespace art {

void inParallel(int count, const std::function<void(int)>& job)
{
    std::atomic<int> next = 0;
    // hardware_concurrency() may report 0, and one worker is still needed.
    std::vector<std::thread> workers(std::max(1u, std::thread::hardware_concurrency()));
    for (std::thread& worker : workers) {
        worker = std::thread([&] {
            for (int index = next++; index < count; index = next++)
                job(index);
        });
    }
    for (std::thread& worker : workers)
        worker.join();
}

QImage paint(int width, int height, const std::function<Color(float, float)>& shade)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Fetched before the threads start, since bits() may detach the image. At four bytes a pixel
    // the rows have no padding, and each job writes only its own row, so no lock is needed.
    QRgb* const pixels = reinterpret_cast<QRgb*>(image.bits());
    const auto level = [](float value) { return int(saturate(value) * 255 + 0.5f); };
    inParallel(height, [&](int row) {
        for (int column = 0; column < width; ++column) {
            const Color color = shade((column + 0.5f) / width, (row + 0.5f) / height);
            pixels[row * width + column] = qRgb(level(color.x), level(color.y), level(color.z));
        }
    });
    return image;
}

} // namespace art
