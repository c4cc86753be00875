#pragma once

#include "core/types.h"

namespace ovra {

/// Hands a pass's draws to the driver in batches. A renderer that draws on the processor starts on
/// what it was sent only when it is told to, and sending many draws, or a large one, takes about
/// as long as drawing them. Told after each batch, it draws the first while the rest are being
/// sent. The picture is the same.
class Submission
{
public:
    explicit Submission(GlFunctions* gl) : gl(gl) {}

    /// Counts a draw of that many vertices, and hands over the batch once it is full.
    void sent(int vertices)
    {
        ++draws;
        sentVertices += vertices;
        if (draws < maxDraws && sentVertices < maxVertices)
            return;
        gl->glFlush();
        draws = 0;
        sentVertices = 0;
    }

    static constexpr int maxDraws = 64;
    static constexpr qint64 maxVertices = 150'000;

private:
    GlFunctions* gl;
    int draws = 0;
    qint64 sentVertices = 0;
};

} // namespace ovra
