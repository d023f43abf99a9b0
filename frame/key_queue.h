// Keys waiting to be read before the keyboard, first in, first out: keys
// typed ahead on the command line, keys the Esc check of a long operation
// took from the keyboard, keys a macro feeds in. A key pushed to the front
// is read next.
#pragma once

#include <cstddef>
#include <deque>

#include "platform/console.h"

namespace frame {

class KeyQueue {
 public:
  void PushBack(platform::KeyPair key) { keys_.push_back(key); }
  void PushFront(platform::KeyPair key) { keys_.push_front(key); }
  // The key that Pop would give; false when the queue is empty.
  bool Peek(platform::KeyPair& key) const {
    if (keys_.empty()) return false;
    key = keys_.front();
    return true;
  }
  bool Pop(platform::KeyPair& key) {
    if (!Peek(key)) return false;
    keys_.pop_front();
    return true;
  }
  void Clear() { keys_.clear(); }
  bool Empty() const { return keys_.empty(); }
  std::size_t Size() const { return keys_.size(); }

 private:
  std::deque<platform::KeyPair> keys_;
};

}  // namespace frame
