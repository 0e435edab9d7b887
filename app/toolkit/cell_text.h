// A cell's text, kept in as little memory as its characters allow.
#pragma once

#include <QByteArray>
#include <QString>
#include <string_view>
#include <utility>

namespace vektoria {

// A cell's text, one byte a character wherever it can be (every text that
// a file or the keyboard brings), else as it is: a loaded system of tens of
// megabytes takes no more memory than its file.
class CellText {
  public:
    void Set(const QString& text);
    void SetLatin1(QByteArray bytes) {
        bytes_ = std::move(bytes);
        text_.clear();
        wide_ = false;
    }
    // The text in the 8-bit character set; a character without a code
    // there becomes '?'.
    QByteArray Latin1() const { return wide_ ? text_.toLatin1() : bytes_; }
    QString Get() const { return wide_ ? text_ : QString::fromLatin1(bytes_); }
    qsizetype Size() const { return wide_ ? text_.size() : bytes_.size(); }
    bool IsEmpty() const { return Size() == 0; }
    // The first characters, for an editor that shows only those.
    QString Left(qsizetype n) const {
        return wide_ ? text_.left(n) : QString::fromLatin1(bytes_.left(n));
    }
    // A text kept from earlier shares its characters with the cell until
    // either changes: the comparison of tens of megabytes costs nothing then.
    bool operator==(const CellText& other) const {
        if (wide_ != other.wide_) return false;  // the same text is stored alike
        if (wide_) return text_ == other.text_;
        return (bytes_.constData() == other.bytes_.constData() &&
                bytes_.size() == other.bytes_.size()) ||
               bytes_ == other.bytes_;
    }

  private:
    QByteArray bytes_;
    QString text_;
    bool wide_ = false;
};

// A copy of `text` (a cell's text as a file brings it) in fresh memory.
[[nodiscard]] QByteArray FreshBytes(std::string_view text);

}  // namespace vektoria
