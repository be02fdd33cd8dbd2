#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

struct RingBuffer;

// One connected stream socket with a reader thread that hands every received
// block to the subclass and a writer thread that drains a send queue into the
// socket. Subclasses supply onData and onDisconnect, and must call stop() in
// their own destructor: the base destructor stops too, but by then the
// subclass part is gone and a callback in flight would hit a pure virtual.
class TcpClient {
public:
    static constexpr int kNoSocket = -1;
    static constexpr int kSendQueueSize = 10240;
    static constexpr int kReceiveBlockSize = 4096;
    static constexpr int kSendChunkSize = 4096;
    static constexpr int kWriterIdleMs = 50;
    // onDisconnect result when the subclass ended the connection itself
    // (closeFromReader without a code of its own).
    static constexpr int kClosedByReader = -10000;

    TcpClient();
    virtual ~TcpClient();
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;

    // Takes over a connected stream socket and starts both threads. False when
    // the client already has a socket or `socket` is not a stream socket.
    virtual bool start(int socket);
    // Ends the connection, joins both threads, closes the socket. Called on
    // the client's own threads it only shuts the socket down; the joining
    // happens in a later stop() or the destructor on another thread.
    virtual void stop();
    // Set by start, cleared by stop; stays set after the peer has gone.
    virtual bool isRunning() const;
    // Queues the whole block or nothing; never blocks on the network.
    virtual bool send(const void* data, int length);

protected:
    // Reader thread, for each received block of 1 to kReceiveBlockSize bytes,
    // in order; the bytes are valid only during the call. An exception that
    // escapes is logged and the block dropped; the connection goes on.
    virtual void onData(const uint8_t* data, int length) = 0;
    // Reader thread, once, when the connection ended by itself: 0 when the
    // peer closed, a negative errno on a socket error, or the code given to
    // closeFromReader. Not called for a connection that stop() ended.
    virtual void onDisconnect(int result) = 0;

    // From onData, or from the thread that owns the client (the one that
    // calls stop): ends the connection (the peer sees it closed) and has the
    // reader report onDisconnect(result) once it is done; result < 0.
    void closeFromReader(int result = kClosedByReader);
    // From the thread that owns the client, or from onData: ends the
    // connection once what is queued has left, so that the peer reads it and
    // then sees the end; the reader reports onDisconnect(result), result < 0.
    void closeOnceSent(int result);

private:
    // What the reader keeps of the client while it runs: the client may be
    // destroyed from inside onData, on the reader itself, which then finds
    // `gone` set on its way back and leaves without touching the client.
    struct ReaderLife {
        std::atomic<bool> gone{false};
    };

    void readLoop(int socket, std::shared_ptr<ReaderLife> life);
    void writeLoop(int socket);
    bool onOwnThread() const;
    void joinThreads();

    std::atomic<bool> running{false};
    std::atomic<int> socket{kNoSocket};
    std::thread reader;
    std::shared_ptr<ReaderLife> readerLife;
    std::thread writer;
    std::atomic<std::thread::id> readerId{};
    std::atomic<std::thread::id> writerId{};
    RingBuffer* sendQueue = nullptr;
    std::mutex sendLock;
    std::condition_variable sendReady;
    // Serialises start and stop between the threads that own the client.
    std::mutex lifecycle;
    // First error of the writer; the reader reports it when the end follows.
    std::atomic<int> writeError{0};
    std::atomic<int> readerClose{0};
    // Set by closeOnceSent (under sendLock): the writer ends the connection
    // with it when the queue is empty.
    int closeWhenSent = 0;
};
