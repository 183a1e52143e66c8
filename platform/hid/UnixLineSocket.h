#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace kalvero::platform {

// A connected Unix stream socket that carries lines ("\n"-terminated), shared by
// the simulator's client and server. Sending is thread-safe; one thread reads.
class UnixLineSocket {
  public:
    // Longest line accepted, in bytes before its "\n"; a longer one ends the
    // reading with an error.
    static constexpr std::size_t kMaxLine = 16384;

    explicit UnixLineSocket(int fd);
    ~UnixLineSocket();
    UnixLineSocket(const UnixLineSocket&) = delete;
    UnixLineSocket& operator=(const UnixLineSocket&) = delete;

    // Connects to the socket at `path`; nothing, with a reason, on failure.
    static std::unique_ptr<UnixLineSocket> connect(const std::string& path, std::string& error);

    // How long a send waits for a peer that takes nothing before it fails.
    static constexpr int kSendTimeoutSeconds = 5;

    // Sends one line (a "\n" is added); false when the peer is gone or does not
    // take the line within kSendTimeoutSeconds.
    bool sendLine(std::string_view line);
    // Sends all of `bytes` as they stand, waiting while the peer takes them;
    // false, with the reason in `error`, as sendLine(). They need not begin
    // with a whole line: after sendAvailable() took part of a line, the rest
    // of it comes first, then whole lines, each with its "\n". The bytes of
    // two sends never interleave; their order is the caller's.
    bool sendLines(std::string_view bytes, std::string& error);
    // Hands the socket as many of `bytes` as it takes now, without waiting: how
    // many it took (0 when it is full), perhaps ending inside a line; nothing,
    // with the reason in `error`, when the peer is gone.
    std::optional<std::size_t> sendAvailable(std::string_view bytes, std::string& error);
    // Reads the next line without its end; nothing at the end of the stream or on
    // an error, with the reason in `error` (empty at a clean end).
    std::optional<std::string> readLine(std::string& error);

    // The parts of readLine() for a reader that waits on its own terms. Not
    // thread-safe: one reader at a time.
    enum class Fill { Data, Nothing, End, Failed };
    // Waits up to `milliseconds` (-1: without limit) for bytes and adds what
    // has arrived to the buffer: Nothing when none came in time, End at the end
    // of the stream, Failed with the reason in `error`.
    Fill fill(int milliseconds, std::string& error);
    // The next complete line of the buffer, without its end; nothing when no
    // line is complete, or (with the reason in `error`) when it is too long.
    std::optional<std::string> takeLine(std::string& error);
    // Whether bytes (or the end) wait to be read, waiting up to `milliseconds`
    // (-1: without limit). Any thread may wait here.
    bool waitReadable(int milliseconds) const;
    // Ends both directions: a blocked readLine() returns.
    void shutdown();
    int fd() const { return fd_; }

  private:
    int fd_;
    std::mutex sendMutex_;
    std::string buffer_;
    std::size_t scanned_ = 0;
};

}  // namespace kalvero::platform
