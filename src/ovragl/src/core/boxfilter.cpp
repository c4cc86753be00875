/*
 * Averages blocks of source pixels into a smaller image, with integer sums. The constructor
 * assigns each source column to a result column, addRow gathers rows into sums, and finishRow
 * writes a result row once its band of source rows is complete. The last band is written only by
 * finish, so it must be called after the final row.
 */
#include "core/boxfilter.h"

#include <QPainter>

namespace ovra {

BoxFilter::BoxFilter(const QSize& source, const QSize& target)
    : source(source), result(target.boundedTo(source), QImage::Format_RGBA8888),
      sums(size_t(result.width()) * 4), counts(size_t(result.width())),
      columns(size_t(std::max(source.width(), 0)))
{
    for (int x = 0; x < source.width() && !result.isNull(); ++x) {
        // Five columns brought down to two fall into 0, 0, 0, 1, 1, which gives counts of 3 and 2.
        // The 64-bit product can't overflow on wide pictures.
        columns[size_t(x)] = size_t(qint64(x) * result.width() / source.width());
        ++counts[columns[size_t(x)]];
    }
}

void BoxFilter::addRow(int y, const uchar* rgba)
{
    if (result.isNull())
        return;
    const int targetRow = int(qint64(y) * result.height() / source.height());
    // The first row of a new band writes out the one before, so rows out of order would overwrite
    // results already written.
    if (targetRow != currentRow)
        finishRow();
    currentRow = targetRow;
    ++rowsInBand;
    for (int x = 0; x < source.width(); ++x) {
        quint64* sum = &sums[columns[size_t(x)] * 4];
        const uchar* pixel = rgba + size_t(x) * 4;
        for (int channel = 0; channel < 3; ++channel)
            sum[channel] += quint64(pixel[channel]) * pixel[3];
        sum[3] += pixel[3];
    }
}

QImage BoxFilter::finish()
{
    finishRow();
    return std::move(result);
}

void BoxFilter::finishRow()
{
    if (rowsInBand == 0 || result.isNull())
        return;
    uchar* row = result.scanLine(currentRow);
    for (size_t x = 0; x < counts.size(); ++x) {
        const quint64* sum = &sums[x * 4];
        const quint64 count = std::max<quint64>(counts[x] * rowsInBand, 1);
        // Dividing by the summed alpha undoes the weighting, and adding half the divisor rounds to
        // nearest. An opaque red pixel averaged with a transparent one stays at red 255, while its
        // alpha becomes (255 + 1) / 2 = 128.
        for (size_t channel = 0; channel < 3; ++channel)
            row[x * 4 + channel] = sum[3] == 0 ? 0 : uchar((sum[channel] + sum[3] / 2) / sum[3]);
        row[x * 4 + 3] = uchar((sum[3] + count / 2) / count);
    }
    std::fill(sums.begin(), sums.end(), 0);
    rowsInBand = 0;
}

QImage BoxFilter::scaled(const QImage& image, const QSize& target)
{
    // A reader may have decoded less than it claimed: the picture is never made larger, which
    // would leave some of its pixels unwritten.
    if (image.isNull() || target.boundedTo(image.size()) == image.size())
        return image;
    constexpr int bandHeight = 64;
    QImage band(image.width(), bandHeight, QImage::Format_RGBA8888);
    if (band.isNull())
        return {};
    BoxFilter filter(image.size(), target);
    for (int top = 0; top < image.height(); top += bandHeight) {
        // Painted rather than converted, so that the band is made once.
        {
            QPainter painter(&band);
            // Source mode replaces the pixels of the previous band, alpha included, instead of
            // blending over them.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(QPoint(0, 0), image, QRect(0, top, image.width(), bandHeight));
        }
        // The last band may be only partly covered by the picture, so its remaining rows are not
        // read.
        for (int y = 0; y < std::min(bandHeight, image.height() - top); ++y)
            filter.addRow(top + y, band.constScanLine(y));
    }
    return filter.finish();
}

} // namespace ovra
