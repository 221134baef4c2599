// The HTTP application context (accessors, copy and move rules) and the HTTP context that every
// asynchronous context carries.
#include "velmora/http/AsyncContextHttp.h"
#include "velmora/http/HttpApplicationContext.h"
#include "velmora/http/HttpBandwidth.h"
#include "velmora/http/HttpConnectionSettings.h"
#include "velmora/http/HttpFactory.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/exception_ptr.hpp>

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

using velmora::http::HttpApplicationContext;

TEST(HttpApplicationContext, CopySharesMeterAndFactoryButNotSettingsOrHeaders) {
  boost::asio::io_context io;
  HttpApplicationContext context(io.get_executor());
  EXPECT_EQ(context.executor(), boost::asio::any_io_executor(io.get_executor()));
  EXPECT_EQ(context.userAgent(), "");
  context.userAgent("x");
  context.userAgent("x");
  ASSERT_EQ(context.commonHeaders().size(), 1u);
  EXPECT_EQ(context.commonHeaders().front().value, "x");
  ASSERT_TRUE(context.connectionSettings());
  EXPECT_EQ(context.connectionSettings()->maxRedirects, -1);

  HttpApplicationContext copy(context);
  EXPECT_EQ(copy.executor(), context.executor());
  EXPECT_EQ(copy.bandwidth(), context.bandwidth());
  EXPECT_EQ(copy.factory(), context.factory());
  EXPECT_NE(copy.connectionSettings(), context.connectionSettings());

  context.connectionSettings()->openTimeout = std::chrono::milliseconds(5);
  context.userAgent("y");
  EXPECT_EQ(copy.connectionSettings()->openTimeout, velmora::http::HttpConnectionSettings::defaultOpenTimeout);
  EXPECT_EQ(copy.userAgent(), "x");
  copy.bandwidth()->setMaxBandwidthBitPerSec(1000);
  EXPECT_EQ(context.bandwidth()->getMaxBandwidthBitPerSec(), 1000);

  // A factory replaced through the const setter is seen by that context only.
  const auto factory = velmora::http::HttpFactory::create();
  static_cast<const HttpApplicationContext&>(copy).factory(factory);
  EXPECT_EQ(copy.factory(), factory);
  EXPECT_NE(context.factory(), factory);

  context.commonHeaders(context.commonHeaders());
  EXPECT_EQ(context.userAgent(), "y");
}

TEST(HttpApplicationContext, AssignmentAndMoveKeepOneOwner) {
  boost::asio::io_context io;
  HttpApplicationContext a(io.get_executor());
  HttpApplicationContext b(io.get_executor());
  a.userAgent("a");
  b = a;
  EXPECT_EQ(b.userAgent(), "a");
  EXPECT_EQ(b.bandwidth(), a.bandwidth());
  HttpApplicationContext moved(std::move(b));
  EXPECT_EQ(moved.userAgent(), "a");
  HttpApplicationContext target(io.get_executor());
  target = std::move(moved);
  EXPECT_EQ(target.userAgent(), "a");
  // Destroying the moved-from handles (at the end of the scope) does nothing.
}

TEST(AsyncContextHttp, EveryAsyncContextHasAnHttpContextOnAStrandOfItsOwn) {
  auto context = std::make_shared<velmora::AsyncContext>([](boost::exception_ptr) {});
  auto& http = velmora::http::getHttpContext(*context);
  const auto service = velmora::http::getHttpService(*context);
  EXPECT_EQ(service, http.executor());
  EXPECT_NE(service, velmora::http::getWorkingService(*context));

  // Work posted to the HTTP executor runs on the context's pool.
  std::promise<std::thread::id> ran;
  boost::asio::post(service, [&] { ran.set_value(std::this_thread::get_id()); });
  EXPECT_NE(ran.get_future().get(), std::this_thread::get_id());
  context->dispose();
  EXPECT_THROW(velmora::http::getHttpContext(*context), std::logic_error);
}

TEST(AsyncContextHttp, AccessorsRefuseWhileDisposeHoldsTheContext) {
  auto context = std::make_shared<velmora::AsyncContext>([](boost::exception_ptr) {});
  std::promise<void> entered;
  std::promise<void> release;
  // A function on the working strand keeps dispose() waiting while it holds the context exclusively.
  context->runAsync([&] {
    entered.set_value();
    release.get_future().wait();
  });
  entered.get_future().wait();
  auto disposing = std::async(std::launch::async, [&] { context->dispose(); });
  // dispose() takes the lock before it joins the pool; wait until the accessors see it.
  bool refused = false;
  for (int i = 0; i < 2000 && !refused; ++i) {
    try {
      velmora::http::getHttpContext(*context);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } catch (const std::runtime_error& e) {
      refused = std::string(e.what()) == "AsyncContext: deadlock detected";
    }
  }
  EXPECT_TRUE(refused);
  EXPECT_THROW(velmora::http::getWorkingService(*context), std::runtime_error);
  release.set_value();
  disposing.get();
}

}  // namespace
