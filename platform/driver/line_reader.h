#pragma once
// Driver lines out of a stream of bytes (standard input, a script file), each at most kMaxLineBytes
// long. A longer line is never held whole: its bytes are let go as they come, and once its end is
// seen it is handed on as too long (the driver answers it with an error and goes on with the next
// line). Each byte is looked at once, however the stream is cut into reads.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace eng {

class DriverLineReader {
 public:
  static constexpr size_t kMaxLineBytes = size_t(1) << 20;

  struct Line {
    std::string text;  // without its line feed; empty for a line that was too long
    bool tooLong = false;
    size_t length = 0;  // the line's length in bytes, as it came
  };

  // The next bytes of the stream.
  void Feed(std::string_view bytes);
  // The end of the stream: a last line without its line feed still counts.
  void Finish();
  // The next whole line, if one is ready.
  bool Next(Line& out);

  // The driver's reply to a line that was too long.
  static std::string TooLongReply(size_t length);

 private:
  void Complete();
  std::string pending_;
  size_t pendingLength_ = 0;  // the line's length so far, dropped bytes included
  bool dropping_ = false;
  std::deque<Line> ready_;
};

}  // namespace eng
