#pragma once

#include <QImage>

#include <vector>

namespace ovra {

/// Brings a picture down to a smaller size one source row at a time, so that only one row of
/// either is held besides the result. Each pixel of the result is the average of the source pixels
/// that fall into it, weighted by their alpha, so that transparent pixels lend it no colour.
class BoxFilter
{
public:
    /// A target larger than the source on a side is taken as the source's size on that side.
    BoxFilter(const QSize& source, const QSize& target);

    /// Rows in order from the top, each of four bytes a pixel: red, green, blue and alpha.
    void addRow(int y, const uchar* rgba);
    /// Null where the result couldn't be allocated.
    QImage finish();

    /// A picture that was decoded whole, at the target size, or at its own size where that is
    /// smaller: converted a band of rows at a time, so that no converted copy of the whole is made.
    static QImage scaled(const QImage& image, const QSize& target);

private:
    void finishRow();

    const QSize source;
    QImage result;
    /// For each pixel of the result's row: red, green and blue times alpha, and alpha.
    std::vector<quint64> sums;
    /// How many source columns fall into each pixel of the result.
    std::vector<quint64> counts;
    /// The pixel of the result's row that each source column falls into.
    std::vector<size_t> columns;
    int currentRow = 0;
    quint64 rowsInBand = 0;
};

} // namespace ovra
