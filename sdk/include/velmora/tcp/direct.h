// velmora::tcp::direct: the connector for a server reached without a proxy. Its connect step
// opens the socket for the endpoint's address family and connects it to that one endpoint; names
// are resolved, and other addresses tried, by the caller.
#pragma once

#include "velmora/tcp/connection.h"

namespace velmora::tcp {

class direct : public connection {
 public:
  explicit direct(std::shared_ptr<impl> state);
  // Makes its own state (kind "direct") on the executor.
  explicit direct(executor_type executor);
  ~direct() override;

  std::shared_ptr<impl>& get_impl() override { return impl_; }
  const std::shared_ptr<impl>& get_impl() const override { return impl_; }

  void initiate_connect_impl(std::unique_lock<std::mutex>& lock, connect_job_base* job) override;

 private:
  std::shared_ptr<impl> impl_;
};

}  // namespace velmora::tcp
