// The direct connector: opens the socket for the endpoint's family and connects it.
#include "velmora/tcp/direct.h"

#include "velmora/tcp/connection_impl.h"

#include <boost/asio/post.hpp>

namespace velmora::tcp {

using boost::system::error_code;

direct::direct(std::shared_ptr<impl> state) : impl_(std::move(state)) {}
direct::direct(executor_type executor) : impl_(impl::make("direct", std::move(executor))) {}
direct::~direct() = default;

namespace {
void on_connected(connection::connect_job_base* job, error_code ec) {
  auto& state = *job->self();
  // The callback arrives without the lock, and complete() needs one to work with.
  std::unique_lock lock(state.mutex);
  if (ec)
    state.logger.write(log::info, aux::format_safe("can't establish connection: host = %1%, ec = %2%, %3%",
                                                   job->get_endpoint(), ec, ec.message()));
  job->complete(lock, ec, 0);
}
}  // namespace

void direct::initiate_connect_impl(std::unique_lock<std::mutex>&, connect_job_base* job) {
  auto& socket = impl_->socket;
  const auto endpoint = job->get_endpoint();
  // A socket that is already open is used as it stands, whatever its protocol.
  if (!socket.is_open()) {
    error_code ec;
    socket.open(endpoint.protocol(), ec);
    if (ec) {
      // on_connected locks the state mutex itself, so calling it here, with the initiator's lock
      // still held, would deadlock. Posting it also gives a failed open the same path as a failed
      // connect: logged, then passed to complete().
      boost::asio::post(impl_->get_executor(), [job, ec] { on_connected(job, ec); });
      return;
    }
  }
  socket.async_connect(endpoint, [job](error_code ec) { on_connected(job, ec); });
}

}  // namespace velmora::tcp
