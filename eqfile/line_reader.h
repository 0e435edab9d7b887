// Reading an 8-bit text file line by line: a line ends at LF or CR LF, a
// lone CR is dropped, the last line needs no ending, and Ctrl-Z (26) stands
// for the end of the file.  A line is handed out in pieces as it streams
// in, so that no line, however long, has to be held whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "eqfile/file_characters.h"
#include "eqfile/stop_finder.h"

namespace vektoria {

// Where lines come from: the end test comes before every line.
class LineSource {
  public:
    virtual ~LineSource() = default;
    // True when no byte is left or the next unread byte is Ctrl-Z.
    virtual bool AtEnd() = 0;
    // The next piece of the current line's text into `piece` (valid until
    // the next call), or false when the line has ended; its ending is then
    // consumed.
    virtual bool NextPiece(std::string_view& piece) = 0;
    // True once the source stopped at its byte budget with bytes left: the
    // end it reported then was no end of the file.
    virtual bool Exceeded() const { return false; }
};

// The current line whole: for short lines and for tests.
std::string ReadWholeLine(LineSource& source);

// The line rules over any source of bytes.
class LineReader : public LineSource {
  public:
    // Fills up to `capacity` bytes and returns how many; 0 at the end.
    // Faults travel as exceptions.
    using Fill = std::function<size_t(char* buffer, size_t capacity)>;

    // At most `budget` bytes are taken from `fill`, every byte counting
    // (carriage returns too); a file with more reads as cut there.
    explicit LineReader(Fill fill, size_t bufferSize = size_t{64} << 10,
                        uint64_t budget = UINT64_MAX);

    bool AtEnd() override;
    bool NextPiece(std::string_view& piece) override;
    bool Exceeded() const override { return cut_; }
    // The bytes taken from `fill` so far.
    uint64_t Taken() const { return taken_; }

  private:
    bool Available();  // refills when the buffer is used up; false at the end

    // Where a piece ends: line feed, carriage return, Ctrl-Z.
    StopFinder<3> stops_{{'\n', '\r', kFileEndMark}};

    Fill fill_;
    std::vector<char> buffer_;
    size_t pos_ = 0;
    size_t len_ = 0;
    bool exhausted_ = false;
    uint64_t budget_;
    uint64_t taken_ = 0;
    bool overBudget_ = false;  // the fill had more than the budget
    bool cut_ = false;         // and everything within it was handed out
};

}  // namespace vektoria
