#include "host/closing_responder.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <vector>

namespace brimlake::host {
namespace {

// What reached the engine's side of one responder.
struct EngineSide {
  std::vector<int> answered;  // statuses
  int closed = 0;

  HttpResponder responder() {
    return closing_responder(
        [this](const HttpResponse& response) { answered.push_back(response.status); },
        [this] { ++closed; });
  }
};

HttpResponse with_status(int status) {
  HttpResponse response;
  response.status = status;
  return response;
}

TEST(ClosingResponder, TheFirstAnswerWinsAndTheRequestIsNotClosed) {
  EngineSide engine;
  {
    auto respond = engine.responder();
    auto copy = respond;
    respond(with_status(200));
    copy(with_status(500));
    respond(with_status(404));
    EXPECT_EQ(engine.answered, std::vector<int>{200});
  }
  EXPECT_EQ(engine.closed, 0);
}

TEST(ClosingResponder, DroppingEveryCopyUnansweredClosesOnceWhenTheLastGoes) {
  EngineSide engine;
  std::optional<HttpResponder> kept;
  {
    auto respond = engine.responder();
    kept = respond;
  }
  EXPECT_EQ(engine.closed, 0);  // a copy still lives: the call may be answered later
  kept.reset();
  EXPECT_EQ(engine.closed, 1);
  EXPECT_TRUE(engine.answered.empty());
}

TEST(ClosingResponder, AnswersAndClosesOnTheThreadThatLetGo) {
  std::thread::id answered_on;
  std::thread::id closed_on;
  std::optional<HttpResponder> answered = closing_responder(
      [&](const HttpResponse&) { answered_on = std::this_thread::get_id(); }, [] {});
  std::optional<HttpResponder> dropped = closing_responder(
      [](const HttpResponse&) {}, [&] { closed_on = std::this_thread::get_id(); });
  std::thread::id worker_id;
  std::thread worker([&] {
    worker_id = std::this_thread::get_id();
    (*answered)(with_status(204));
    answered.reset();
    dropped.reset();
  });
  worker.join();
  EXPECT_EQ(answered_on, worker_id);
  EXPECT_EQ(closed_on, worker_id);
}

}  // namespace
}  // namespace brimlake::host
