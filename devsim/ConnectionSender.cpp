/*
 * Two threads share one socket: post() tries a line on the caller's thread, and run() sends the
 * leftovers in batches with the mutex released. queued_, inFlight_ and state_ sit behind mutex_,
 * and changed_ signals in both directions: work or an end to run(), finished_ to drain(). Leaving
 * Sending is final, so later posts are dropped silently.
 */
#include "devsim/ConnectionSender.h"

#include <cassert>

#include "platform/core/LogSink.h"

namespace kalvero::devsim {

ConnectionSender::ConnectionSender(std::shared_ptr<platform::UnixLineSocket> socket,
                                   std::string peer, std::size_t maxUnread)
    : socket_(std::move(socket)),
      peer_(std::move(peer)),
      maxUnread_(maxUnread),
      thread_([this] { run(); }) {}

ConnectionSender::~ConnectionSender() {
    // Stopping first matters: the shutdown makes a send under way fail, and in Stopped run() ends
    // without logging that as a cut-off.
    stop();
    // A send under way waits for nothing more once the socket is shut down.
    socket_->shutdown();
    thread_.join();
}

void ConnectionSender::post(std::string_view line) {
    std::unique_lock lock(mutex_);
    if (state_ != State::Sending) {
        return;
    }
    // Bytes in the thread's hands count too. With a limit of 100, 60 queued and 30 in flight, a
    // line of 9 plus its newline just fits; a line of 10 cuts the client off.
    const std::size_t unread = queued_.size() + inFlight_ + line.size() + 1;
    if (unread > maxUnread_) {
        cutOff(lock, "it has left more than " + std::to_string(maxUnread_) + " bytes unread");
        return;
    }
    // With nothing before it, the line goes out now, as far as the socket
    // takes it without blocking; only the rest waits for the thread.
    const bool nothingBefore = queued_.empty() && inFlight_ == 0;
    queued_.append(line);
    queued_.push_back('\n');
    if (nothingBefore) {
        beginSendAt(queuedAt_);
        std::string error;
        const auto taken = socket_->sendAvailable(queued_, error);
        if (!taken) {
            cutOff(lock, "cannot send: " + error);
            return;
        }
        // If both counters stand at 100 and the socket takes 4 of 10 bytes, both move to 104 and 6
        // bytes stay queued for the thread.
        queued_.erase(0, *taken);
        queuedAt_ += *taken;
        takenUpTo_ += *taken;
        if (queued_.empty()) {
            return;
        }
    }
    changed_.notify_all();
}

void ConnectionSender::drain() {
    std::unique_lock lock(mutex_);
    if (state_ == State::Sending) {
        state_ = State::Draining;
        changed_.notify_all();
    }
    changed_.wait(lock, [this] { return finished_; });
}

void ConnectionSender::stop() {
    std::lock_guard lock(mutex_);
    // A cut-off is not overwritten, so cutOff() still reports it after a stop.
    if (state_ == State::Sending || state_ == State::Draining) {
        state_ = State::Stopped;
        queued_.clear();
        changed_.notify_all();
    }
}

bool ConnectionSender::cutOff() const {
    std::lock_guard lock(mutex_);
    return state_ == State::CutOff;
}

void ConnectionSender::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return !queued_.empty() || state_ != State::Sending; });
        if (queued_.empty() || state_ == State::Stopped || state_ == State::CutOff) {
            break;
        }
        const std::string lines = std::move(queued_);
        // A moved-from string has no guaranteed content, and the wait above relies on it being
        // empty.
        queued_.clear();
        inFlight_ = lines.size();
        beginSendAt(queuedAt_);
        // Moved on at the hand-over, while takenUpTo_ follows after the send; in between,
        // inFlight_ keeps post() from sending.
        queuedAt_ += lines.size();
        lock.unlock();
        std::string error;
        const bool sent = socket_->sendLines(lines, error);
        lock.lock();
        inFlight_ = 0;
        takenUpTo_ += lines.size();
        if (!sent) {
            if (state_ == State::Sending) {
                cutOff(lock, "cannot send: " + error);
                // cutOff() released the lock, and finished_ below must be set under it.
                lock.lock();
            }
            break;
        }
    }
    finished_ = true;
    changed_.notify_all();
}

void ConnectionSender::beginSendAt([[maybe_unused]] std::size_t at) const {
    assert(at == takenUpTo_ && "a client's lines go out in the order they were posted");
}

void ConnectionSender::cutOff(std::unique_lock<std::mutex>& lock, const std::string& reason) {
    state_ = State::CutOff;
    queued_.clear();
    changed_.notify_all();
    lock.unlock();
    // Logged before the shutdown: whoever sees the connection end finds the
    // reason already written.
    platform::LogSink::standardOutput("kalvero-devsim: closing " + peer_ + ": " + reason);
    socket_->shutdown();
}

}  // namespace kalvero::devsim
