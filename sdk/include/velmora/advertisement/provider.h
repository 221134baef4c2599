// The advertisement provider: reads the maker's advertisement feed (XML), keeps the places whose
// advertisements apply to this application, version, operating system, region and language, and
// draws one advertisement of a place at random, weighted by each advertisement's rate.
//
// The feed is read by depth: document element, groups (filtered by "region" and "locale"),
// applications ("id", "min-version", "max-version", "os"), places ("id"), advertisements
// (attributes "id" and "rate", children "url", "text" and "bannerurl"). Comments are skipped.
//
// The feed is downloaded on a thread of its own. The fetch object that get_async hands back owns
// that thread: destroying it cancels a download in flight and waits for the thread, so nothing
// outlives the objects it uses.
#pragma once

#include "velmora/async/stop_token.h"

#include <boost/function.hpp>
#include <boost/random/linear_congruential.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace velmora::http {
class HttpApplicationContext;
}

namespace velmora::advertisement {

// One chosen advertisement.
class instance {
 public:
  virtual std::string id() const = 0;
  virtual std::string url() const = 0;
  // The text as a wide string; empty when the feed's text is no valid UTF-8.
  virtual std::wstring text() const = 0;
  virtual std::string text_utf8() const = 0;
  virtual std::string banner_url() const = 0;
  // Always empty: banners are downloaded by the caller.
  virtual std::vector<unsigned char> data() const = 0;
  virtual ~instance() = default;
};

namespace details {

struct rotation {
  std::string id;
  std::string url;
  std::string text;
  std::string banner_url;
  std::uint32_t rate = 0;
};

// One place of the feed with its advertisements and its own generator.
class context {
 public:
  context();
  std::string id;
  std::vector<boost::shared_ptr<rotation>> rotations;
  mutable boost::random::rand48 engine;

  // A copy of one advertisement drawn by weight; empty when there is none or every rate is 0.
  boost::shared_ptr<rotation> generate_ad() const;
};

struct application {
  std::vector<boost::shared_ptr<context>> contexts;
  // The first place, in feed order, whose id is empty or equal to the place name.
  boost::shared_ptr<context> find(const std::string& place) const;
};

// A comma-separated list of regions or languages: blanks are ignored, letter case too. It accepts
// the value when it names no item, holds "*", names the value, or when the value is empty.
bool checkRegionAndLocale(const std::string& list, const std::string& value);
// Equal texts, or either one empty. Also the rule of the "os" attribute.
bool checkApplicationId(const std::string& a, const std::string& b);
// Four unsigned 16-bit parts separated by "." or ",", packed with the first part highest.
std::optional<std::uint64_t> parseVersion(const std::string& text);
// A bound that does not parse is open; a version that does not parse passes.
bool checkVersion(const std::string& min, const std::string& max, const std::string& version);
// A decimal unsigned 32-bit rate; anything else (empty, negative, not a number, too large) is 0.
std::uint32_t parseRate(const std::string& text);

}  // namespace details

class provider {
 public:
  enum State { Ready = 1, DownloadFailed = 3, ParseFailed = 4 };
  using callback_type = boost::function<void(State, boost::shared_ptr<provider>)>;

  // Who asks: the feed name of the application, the build platform ("linux-64"), the version, the
  // system region and language.
  struct audience {
    std::string appName;
    std::string platform;
    std::string version;
    std::string region;
    std::string language;
  };

  // The feed download of get_async. Destroying it cancels the download and waits for its thread.
  class fetch {
   public:
    fetch(const fetch&) = delete;
    fetch& operator=(const fetch&) = delete;
    ~fetch();
    // Cancels a download in flight (the callback then gets DownloadFailed) and waits for the thread.
    void cancel_and_join();

   private:
    friend class provider;
    fetch() = default;
    velmora::stop_source stop_;
    std::thread thread_;
  };

  // Reads a feed document and writes the line "ADVERTISEMENT: <region>:<language>" to the standard
  // output. Throws on a document that is no XML.
  provider(const std::string& document, const audience& who);
  provider(const provider&) = delete;
  provider& operator=(const provider&) = delete;
  virtual ~provider();

  // Downloads the feed on a thread of its own and hands the result to the callback there: Ready
  // with the provider, DownloadFailed (no answer, an error status, a body cut short, cancelled) or
  // ParseFailed. The context is copied.
  static std::unique_ptr<fetch> get_async(const http::HttpApplicationContext& ctx, const std::string& url,
                                          const audience& who, callback_type callback);

  // One advertisement of the place, or empty when the place is unknown or has nothing to offer.
  // From one thread at a time.
  boost::shared_ptr<instance> advertise(const std::string& place);
  // Reseeds the generator of every place, for a known sequence of draws.
  void seed(std::uint32_t value);

  const details::application& application() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace velmora::advertisement
