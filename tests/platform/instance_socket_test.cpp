/*
 * Tests the channel a second start uses to reach the running instance, and how the lock holder is
 * found and ended. First, frames are encoded with EncodeInstanceMessage and checked with
 * InstanceBytesMissing and ParseInstanceMessage, including frames damaged one field at a time.
 * Then a frame is carried over a real Unix socket, where ReadInstanceFrame checks the peer's user
 * and a time limit, and the receiver answers with a single reply byte. A stale socket must give
 * way to a new server. The lock tests tie a pid to the lock file through its device and inode in
 * the lock table.
 */
#include "platform/instance/instance_socket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include "platform/instance/instance_lock.h"
#include "platform/instance/instance_message.h"
#include "platform/instance/process_end.h"
#include "support/temp_dir.h"

namespace velkor {
namespace {

// Builds a Sim request; key defaults to 0, and the Plug case below is refused when its key byte is
// nonzero.
InstanceMessage Sim(SimAction action, std::string code, std::uint8_t key = 0) {
  InstanceMessage m;
  m.request = InstanceRequest::Sim;
  m.sim = {action, std::move(code), key};
  return m;
}

// Builds a Close request; deleteSettings chooses which of the two close codes goes into the
// header, as the checks at offset 6 show.
InstanceMessage Close(bool del) {
  InstanceMessage m;
  m.request = InstanceRequest::Close;
  m.deleteSettings = del;
  return m;
}

TEST(InstanceMessage, EveryRequestComesBackAsItWasSent) {
  const InstanceMessage cases[] = {
      InstanceMessage{},
      Close(false),
      Close(true),
      Sim(SimAction::Plug, "Q420"),
      Sim(SimAction::Unplug, "v650"),
      Sim(SimAction::Key, "V323", 255),
  };
  for (const InstanceMessage& m : cases) {
    const Bytes frame = EncodeInstanceMessage(m);
    ASSERT_FALSE(frame.empty());
    // A complete frame needs no more bytes, so InstanceBytesMissing reports 0 for each one.
    EXPECT_EQ(InstanceBytesMissing(frame), std::size_t{0});
    EXPECT_EQ(ParseInstanceMessage(frame), m) << static_cast<int>(m.request);
  }
  // The close codes are the two distinct ones the receiver tells apart.
  EXPECT_EQ(EncodeInstanceMessage(Close(true))[6], kDeleteCode & 0xFF);
  EXPECT_EQ(EncodeInstanceMessage(Close(false))[6], kNormalCode & 0xFF);
  // A code the receiver would refuse is never sent.
  EXPECT_TRUE(EncodeInstanceMessage(Sim(SimAction::Plug, "")).empty());
  EXPECT_TRUE(EncodeInstanceMessage(Sim(SimAction::Plug, "Q4 20")).empty());
  EXPECT_TRUE(EncodeInstanceMessage(Sim(SimAction::Plug, "Q420Q420Q")).empty());
}

// Each case damages a good frame one way; none may parse.
TEST(InstanceMessage, MalformedFramesAreRefused) {
  // Each damaged frame starts from one of these three encoded frames; with() copies a frame and
  // overwrites a single byte.
  const Bytes show = EncodeInstanceMessage({});
  const Bytes key = EncodeInstanceMessage(Sim(SimAction::Key, "Q420", 7));
  const Bytes plug = EncodeInstanceMessage(Sim(SimAction::Plug, "Q420"));
  auto with = [](Bytes b, std::size_t at, std::uint8_t v) {
    b[at] = v;
    return b;
  };
  // Writes a frame by hand, bypassing the encoder: the guard as a little-endian 32-bit value at
  // offset 0, the message at 4, the code at 6, the payload length at 8, then the payload after
  // kInstanceHeaderSize bytes.
  auto header = [](std::uint16_t message, std::uint16_t code, Bytes payload) {
    Bytes b(kInstanceHeaderSize);
    writeU32le(b, 0, kInstanceGuard);
    writeU16le(b, 4, message);
    writeU16le(b, 6, code);
    writeU16le(b, 8, static_cast<std::uint16_t>(payload.size()));
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
  };
  const struct {
    const char* what;
    Bytes frame;
  } cases[] = {
      {"empty", {}},
      {"short header", Bytes(show.begin(), show.begin() + 9)},
      {"guard", with(show, 0, show[0] ^ 1)},
      {"trailing byte",
       [&] {
         Bytes b = show;
         b.push_back(0);
         return b;
       }()},
      {"unknown message 0x470", header(0x470, kNormalCode, {})},
      {"show with delete code", header(kShowRequestMessage, kDeleteCode, {})},
      {"close with other code", header(kCloseRequestMessage, 0x1234, {})},
      {"show with payload", header(kShowRequestMessage, kNormalCode, {1})},
      {"close with payload", header(kCloseRequestMessage, kNormalCode, {1})},
      {"sim with delete code", with(key, 6, kDeleteCode & 0xFF)},
      {"sim without code", header(kSimRequestMessage, kNormalCode, {3, 7})},
      {"sim action 0", with(key, 10, 0)},
      {"sim action 4", with(key, 10, 4)},
      {"sim key on plug", with(plug, 11, 5)},
      {"sim code not a word", with(key, 13, ' ')},
      {"sim code with NUL", with(key, 13, 0)},
      {"length past the frame", with(show, 8, 2)},
      {"length over the limit", header(kSimRequestMessage, kNormalCode, Bytes(11, 'A'))},
  };
  // The cases cover every check shown: the guard, a length that must match the header's count
  // exactly, known messages, the code each message allows, no payload on show or close, sim
  // actions 0 and 4, a key only with Key, the code's characters, and an 11-byte payload.
  for (const auto& c : cases) {
    EXPECT_FALSE(ParseInstanceMessage(c.frame)) << c.what;
  }
}

// A real socket pair: the reader takes a well-formed frame of its user,
// and nothing from another user or a peer that writes junk or stalls.
class InstanceFrameOnSocket : public ::testing::Test {
 protected:
  // Both ends stay in this process: the test writes on fds_[0], and ReadInstanceFrame reads
  // fds_[1].
  void SetUp() override { ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds_), 0); }
  void TearDown() override { ::close(fds_[0]); }
  void Write(const Bytes& b) {
    ASSERT_EQ(::write(fds_[0], b.data(), b.size()), static_cast<ssize_t>(b.size()));
  }
  int fds_[2];
};

TEST_F(InstanceFrameOnSocket, TakesAFrameOfItsOwnUserAndAnswers) {
  Write(EncodeInstanceMessage(Close(true)));
  // The second argument is the user the peer must run as, and the third is the time limit in
  // milliseconds.
  std::optional<InstanceConnection> c = ReadInstanceFrame(fds_[1], ::geteuid(), 500);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->Message(), Close(true));
  // Reply writes one byte back on the same socket, which the writer's end reads below.
  c->Reply(kInstanceReplyRefused);
  std::uint8_t answer = 9;
  EXPECT_EQ(::read(fds_[0], &answer, 1), 1);
  EXPECT_EQ(answer, kInstanceReplyRefused);
}

TEST_F(InstanceFrameOnSocket, RefusesAnotherUserEvenWithAGoodFrame) {
  Write(EncodeInstanceMessage({}));
  // The frame is valid, yet a user id one above ours fails the peer check.
  EXPECT_FALSE(ReadInstanceFrame(fds_[1], ::geteuid() + 1, 500));
}

TEST_F(InstanceFrameOnSocket, RefusesJunkAsSoonAsTheHeaderShowsIt) {
  Bytes junk = EncodeInstanceMessage({});
  junk[3] ^= 0x80;  // guard
  Write(junk);
  const auto start = std::chrono::steady_clock::now();
  // A 5000 ms limit with a 2 s bound shows the reader stops at the bad guard instead of waiting
  // for the rest of the frame.
  EXPECT_FALSE(ReadInstanceFrame(fds_[1], ::geteuid(), 5000));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(InstanceFrameOnSocket, GivesUpOnAHalfFrame) {
  const Bytes frame = EncodeInstanceMessage({});
  // Five bytes are less than a header, so the reader waits for more and gives up at its 100 ms
  // limit.
  Write(Bytes(frame.begin(), frame.begin() + 5));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(ReadInstanceFrame(fds_[1], ::geteuid(), 100));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

TEST(InstanceServer, SecondStartReachesTheListenerAndAStaleSocketIsReplaced) {
  test::TempDir dir;
  {
    InstanceServer crashed;  // its socket file is left behind below
    ASSERT_TRUE(crashed.Listen(dir.path(), nullptr));
  }
  std::string error;
  // The socket left behind by the destroyed server has no listener, so the send returns no answer.
  EXPECT_FALSE(SendInstanceMessage(dir.path(), {}, 100, &error)) << "nobody listens";

  InstanceServer server;
  // Listen must succeed on the same folder despite the leftover socket file.
  ASSERT_TRUE(server.Listen(dir.path(), &error)) << error;
  std::optional<std::uint8_t> answer;
  // The client blocks until the reply byte arrives, so it runs on its own thread while this one
  // accepts and answers.
  std::thread second([&] { answer = SendInstanceMessage(dir.path(), Close(false), 2000, &error); });
  std::optional<InstanceConnection> c;
  // Accept does not wait, so the loop retries every 5 ms, up to 200 times, until the client's
  // connection shows up.
  for (int i = 0; i < 200 && !c; ++i) {
    c = server.Accept();
    if (!c) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(c);
  EXPECT_EQ(c->Message(), Close(false));
  c->Reply(kInstanceReplyDone);
  second.join();
  EXPECT_EQ(answer, kInstanceReplyDone) << error;
}

TEST(LockHolder, FoundByInodeInTheLocksTable) {
  test::TempDir dir;
  InstanceLock lock;
  ASSERT_EQ(lock.AcquireIn(dir.path(), "velkor"), InstanceLock::Status::Held);
  struct stat st {};
  ASSERT_EQ(::stat(lock.Path().c_str(), &st), 0);
  char id[64];
  // Builds the lock table's key for the file, major:minor:inode, with the device numbers in hex.
  std::snprintf(id, sizeof id, "%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                static_cast<unsigned long long>(st.st_ino));
  const std::string me = std::to_string(::getpid());
  // The four lines are a lock on another file, a waiter marked "->", a POSIX lock on our file, and
  // our FLOCK holder. Only the last one names a holder.
  const std::string other_file = "1: FLOCK  ADVISORY  WRITE 77 00:00:1 0 EOF\n";
  const std::string waiter = "2: -> FLOCK  ADVISORY  WRITE 78 " + std::string(id) + " 0 EOF\n";
  const std::string posix = "3: POSIX  ADVISORY  WRITE 79 " + std::string(id) + " 0 EOF\n";
  const std::string holder = "4: FLOCK  ADVISORY  WRITE " + me + " " + id + " 0 EOF\n";
  EXPECT_EQ(LockHolderPid(lock.Path(), other_file + waiter + posix + holder), ::getpid());
  // Without the FLOCK holder line, the waiter and the POSIX lock on the same inode name nobody.
  EXPECT_EQ(LockHolderPid(lock.Path(), other_file + waiter + posix), std::nullopt);
  EXPECT_EQ(LockHolderPid(lock.Path(), ""), std::nullopt);
  // A pid of a process that is not ours (here: gone) is never named.
  const std::string gone = "4: FLOCK  ADVISORY  WRITE 2147483646 " + std::string(id) + " 0 EOF\n";
  EXPECT_EQ(LockHolderPid(lock.Path(), gone), std::nullopt);
  // The live table, where the kernel lists it.
  EXPECT_EQ(LockHolderPid(lock.Path()), ::getpid());
}

}  // namespace
}  // namespace velkor

namespace velkor {
namespace {

// A child that ended but was not reaped yet has ended: waiting for it must
// not run into the time-out.
TEST(ProcessEnd, AnUnreapedChildHasEnded) {
  // The parent reaps the child only after the check, so while WaitProcessEnd runs the child is a
  // zombie.
  const pid_t child = ::fork();
  if (child == 0) _exit(0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(WaitProcessEnd(child, 3000));
  // Returning well under the 3000 ms limit shows the zombie was taken as ended.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
  ::waitpid(child, nullptr, 0);
}

// The holder of our lock that ignores SIGTERM is ended by SIGKILL; a
// process that does not hold the lock is left alone.
TEST(ProcessEnd, EndsOnlyTheLockHolder) {
  test::TempDir dir;
  int ready[2];
  // The child reports over this pipe whether it got the lock, so the parent checks only once the
  // lock is held.
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    ::signal(SIGTERM, SIG_IGN);
    InstanceLock lock;
    const bool held = lock.AcquireIn(dir.path(), "velkor") == InstanceLock::Status::Held;
    [[maybe_unused]] ssize_t n = ::write(ready[1], held ? "1" : "0", 1);
    // The child never exits on its own, so it keeps the lock until it is killed.
    for (;;) ::pause();
  }
  char answer = 0;
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  ASSERT_EQ(answer, '1');
  const std::string lock = dir.file(kInstanceLockName);
  EXPECT_EQ(LockHolderPid(lock), holder);

  const pid_t bystander = ::fork();
  if (bystander == 0) {
    for (;;) ::pause();
  }
  // The bystander does not hold the lock, so EndLockHolder returns false and the bystander is
  // still alive afterwards.
  EXPECT_FALSE(EndLockHolder(lock, bystander, 100));
  EXPECT_EQ(::kill(bystander, 0), 0) << "not the holder: not signalled";

  // The holder ignores SIGTERM, so ending it within 300 ms takes SIGKILL, as the wait status
  // confirms.
  EXPECT_TRUE(EndLockHolder(lock, holder, 300));
  int status = 0;
  EXPECT_EQ(::waitpid(holder, &status, 0), holder);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  ::kill(bystander, SIGKILL);
  ::waitpid(bystander, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
}

}  // namespace
}  // namespace velkor
