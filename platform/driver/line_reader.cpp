/*
 * Cuts a stream of bytes into lines at the line feeds: Feed gathers an unfinished line across
 * calls, Complete queues it, and Next hands the queue out in order. Finish must be called at the
 * end of the stream, or a last line without a line feed stays behind.
 */
#include "platform/driver/line_reader.h"

#include <cstring>
#include <utility>

#include <nlohmann/json.hpp>

namespace eng {

void DriverLineReader::Complete() {
  Line line;
  line.length = pendingLength_;
  line.tooLong = dropping_;
  if (!dropping_) line.text = std::move(pending_);
  ready_.push_back(std::move(line));
  // Moving from a string leaves its contents unspecified, hence the clear.
  pending_.clear();
  pendingLength_ = 0;
  dropping_ = false;
}

void DriverLineReader::Feed(std::string_view bytes) {
  while (!bytes.empty()) {
    const void* nl = std::memchr(bytes.data(), '\n', bytes.size());
    size_t take = nl ? static_cast<size_t>(static_cast<const char*>(nl) - bytes.data()) : bytes.size();
    // Counted before the limit is tested, so a dropped line still reports its full length.
    pendingLength_ += take;
    if (!dropping_ && pending_.size() + take > kMaxLineBytes) {
      dropping_ = true;
      std::string().swap(pending_);  // the memory goes back at once
    }
    if (!dropping_) pending_.append(bytes.data(), take);
    if (!nl) return;
    Complete();
    bytes.remove_prefix(take + 1);
  }
}

void DriverLineReader::Finish() {
  // After a final line feed both are unset, so no empty line is added.
  if (pendingLength_ > 0 || dropping_) Complete();
}

bool DriverLineReader::Next(Line& out) {
  if (ready_.empty()) return false;
  out = std::move(ready_.front());
  ready_.pop_front();
  return true;
}

std::string DriverLineReader::TooLongReply(size_t length) {
  nlohmann::ordered_json reply;
  reply["ok"] = false;
  reply["error"] = "a line of " + std::to_string(length) + " bytes is longer than the " +
                   std::to_string(kMaxLineBytes) + " a command may have; it was skipped";
  return reply.dump();
}

}  // namespace eng
