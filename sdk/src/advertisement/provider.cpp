/*
 * Turns an advertisement feed in XML into weighted choices for named places, filtered for one
 * audience. The constructor checks the document against the size and depth bounds, parses it, and
 * keeps the places of groups and applications whose region, locale, id, version and platform
 * conditions hold. advertise() then finds the first context for a place and lets it draw one
 * rotation in proportion to its rate, handed out as an independent copy. get_async does the
 * download and the construction on a thread of its own and reports through a callback; the fetch
 * it returns owns that thread.
 */
#include "velmora/advertisement/provider.h"

#include "velmora/core/Log2.h"
#include "velmora/core/utf.h"
#include "velmora/http/HttpApplicationContext.h"
#include "velmora/http/HttpRequest.h"
#include "velmora/util/document_limits.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <boost/random/uniform_int_distribution.hpp>

#include <algorithm>
#include <ctime>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace velmora::advertisement {

namespace {

using boost::property_tree::ptree;

const std::string attributes = "<xmlattr>";
const std::string logChannel = "advertisement";

// Children of a node that are elements: attributes, comments and text nodes are no elements.
bool isElement(const ptree::value_type& child) { return child.first.rfind("<xml", 0) != 0; }

// The dot separates path levels in a property tree, so this looks up `name` below the node's
// attribute child. A missing attribute reads as "", which the filters below take as no
// restriction.
std::string attribute(const ptree& node, const char* name) {
  return node.get<std::string>(attributes + "." + name, std::string());
}

std::string childText(const ptree& node, const char* name) {
  const auto child = node.get_child_optional(name);
  return child ? child->data() : std::string();
}

// Only A-Z change, whatever the process locale; the bytes of multi-byte UTF-8 characters stay as
// they are.
std::string lowerClassic(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// An unsigned decimal number with an optional leading sign; empty unless every character after the
// sign is a digit and the magnitude fits `limit`.
std::optional<std::uint64_t> unsignedNumber(const std::string& text, std::uint64_t limit, bool& negative) {
  std::size_t at = 0;
  negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    at = 1;
  }
  if (at == text.size()) return std::nullopt;
  std::uint64_t value = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(text[at] - '0');
    // Testing after each digit keeps `value` within the limit before the next multiplication by
    // ten, so the 64-bit sum cannot wrap for the 16-bit and 32-bit limits used here, however long
    // the text is.
    if (value > limit) return std::nullopt;
  }
  return value;
}

// Holds its own copy of the rotation, so it stays valid after the provider is gone.
class instance_impl : public instance {
 public:
  explicit instance_impl(const details::rotation& chosen) : rotation_(chosen) {}
  std::string id() const override { return rotation_.id; }
  std::string url() const override { return rotation_.url; }
  std::wstring text() const override {
    // Text that cannot be converted gives an empty wide string here, while text_utf8() still
    // returns the stored bytes.
    try {
      return utf8_to_utf16(rotation_.text);
    } catch (const std::exception&) {
      return {};
    }
  }
  std::string text_utf8() const override { return rotation_.text; }
  std::string banner_url() const override { return rotation_.banner_url; }
  std::vector<unsigned char> data() const override { return {}; }

 private:
  details::rotation rotation_;
};

}  // namespace

namespace details {

context::context() : engine(static_cast<std::int32_t>(std::time(nullptr))) {}

// Weighted draw: a point below the sum of the rates is walked down the list. With rates 1, 0 and 3
// the sum is 4: point 0 takes the first, points 1 to 3 become 0 to 2 after subtracting 1 and take
// the third, and the rate 0 is never taken. Each draw advances the engine, although the method is
// const.
boost::shared_ptr<rotation> context::generate_ad() const {
  // The weights are summed in 64 bits, so no set of 32-bit rates can wrap them.
  std::uint64_t sum = 0;
  for (const auto& candidate : rotations) sum += candidate->rate;
  // Covers an empty list as well as all-zero rates; without it sum - 1 would wrap to the largest
  // 64-bit number.
  if (sum == 0) return {};
  boost::random::uniform_int_distribution<std::uint64_t> draw(0, sum - 1);
  std::uint64_t point = draw(engine);
  for (const auto& candidate : rotations) {
    if (point < candidate->rate) return boost::shared_ptr<rotation>(new rotation(*candidate));
    point -= candidate->rate;
  }
  return {};
}

boost::shared_ptr<context> application::find(const std::string& place) const {
  // Document order decides: a context without an id serves every place, so it hides the contexts
  // that follow it.
  for (const auto& candidate : contexts)
    if (candidate->id.empty() || candidate->id == place) return candidate;
  return {};
}

// Matches a value against a comma-separated list, ignoring ASCII case: "de, AT" accepts "at". An
// empty value, "*" in the list, or a list with no items (such as "" or " , ") accepts too.
bool checkRegionAndLocale(const std::string& list, const std::string& value) {
  if (value.empty()) return true;
  const std::string wanted = lowerClassic(value);
  std::string item;
  bool any = false;
  std::istringstream items(list);
  while (std::getline(items, item, ',')) {
    item.erase(std::remove_if(item.begin(), item.end(), [](char c) { return c == ' ' || c == '\t'; }), item.end());
    if (item.empty()) continue;
    any = true;
    item = lowerClassic(item);
    if (item == "*" || item == wanted) return true;
  }
  return !any;
}

bool checkApplicationId(const std::string& a, const std::string& b) { return a.empty() || b.empty() || a == b; }

// Packs four 16-bit parts, split at dots or commas, into one number: "1.2,3.4" gives
// 0x0001000200030004. Any other number of parts, or an empty part as in "1..2.3", gives none.
std::optional<std::uint64_t> parseVersion(const std::string& text) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (c == '.' || c == ',') {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  if (parts.size() != 4) return std::nullopt;
  std::uint64_t packed = 0;
  for (const auto& p : parts) {
    bool negative = false;
    const auto number = unsignedNumber(p, 0xffff, negative);
    if (!number) return std::nullopt;
    // A leading minus wraps around, as a conversion to an unsigned 16-bit number does.
    const std::uint64_t value = negative ? (0x10000 - *number) & 0xffff : *number;
    // The first part ends in the highest bits, so comparing packed numbers compares versions part
    // by part. The mask above keeps "-0" at 0.
    packed = (packed << 16) | value;
  }
  return packed;
}

// Both bounds are inclusive. A bound that does not parse is no bound on that side, and a current
// version that does not parse passes every range.
bool checkVersion(const std::string& min, const std::string& max, const std::string& version) {
  const auto current = parseVersion(version);
  if (!current) return true;
  const std::uint64_t low = parseVersion(min).value_or(0);
  const std::uint64_t high = parseVersion(max).value_or(~std::uint64_t(0));
  return low <= *current && *current <= high;
}

std::uint32_t parseRate(const std::string& text) {
  bool negative = false;
  const auto number = unsignedNumber(text, 0xffffffffu, negative);
  // A negative rate is no weight: that advertisement is never drawn.
  if (!number || negative) return 0;
  return static_cast<std::uint32_t>(*number);
}

}  // namespace details

struct provider::Impl {
  details::application application;
};

provider::provider(const std::string& document, const audience& who) : impl_(std::make_unique<Impl>()) {
  std::cout << "ADVERTISEMENT: " << who.region << ":" << who.language << std::endl;
  // The XML reader descends recursively: a deep document would exhaust the thread's stack.
  bool unreadable = false;
  // Must come before read_xml. Both kinds of failure come back as text, and the flag tells them
  // apart: an unreadable document throws runtime_error, a passed bound is logged and throws
  // length_error.
  const std::string refusal = checkXmlDocument(document, feedDocumentMaxBytes, feedDocumentMaxDepth, &unreadable);
  // A document the reader cannot read fails as it always did, without a line of its own.
  if (unreadable) throw std::runtime_error(refusal);
  if (!refusal.empty()) {
    Log2::write_impl(log::error, logChannel, "advertisement feed refused: " + refusal);
    throw std::length_error(refusal);
  }
  ptree tree;
  std::istringstream input(document);
  // Flags 0 keep comments as child nodes, which is why each level below filters with isElement.
  boost::property_tree::read_xml(input, tree, 0);
  for (const auto& root : tree) {
    if (!isElement(root)) continue;
    for (const auto& group : root.second) {
      if (!isElement(group)) continue;
      if (!details::checkRegionAndLocale(attribute(group.second, "region"), who.region) ||
          !details::checkRegionAndLocale(attribute(group.second, "locale"), who.language))
        continue;
      for (const auto& app : group.second) {
        if (!isElement(app)) continue;
        const ptree& a = app.second;
        if (!details::checkApplicationId(attribute(a, "id"), who.appName) ||
            !details::checkVersion(attribute(a, "min-version"), attribute(a, "max-version"), who.version) ||
            !details::checkApplicationId(attribute(a, "os"), who.platform))
          continue;
        // Each matching application adds its places to the one shared list, so their document
        // order is the order find() searches.
        for (const auto& place : a) {
          if (!isElement(place)) continue;
          auto context = boost::shared_ptr<details::context>(new details::context());
          context->id = attribute(place.second, "id");
          for (const auto& ad : place.second) {
            if (!isElement(ad)) continue;
            auto rotation = boost::shared_ptr<details::rotation>(new details::rotation());
            rotation->id = attribute(ad.second, "id");
            rotation->rate = details::parseRate(attribute(ad.second, "rate"));
            rotation->url = childText(ad.second, "url");
            rotation->text = childText(ad.second, "text");
            rotation->banner_url = childText(ad.second, "bannerurl");
            context->rotations.push_back(rotation);
          }
          impl_->application.contexts.push_back(context);
        }
      }
    }
  }
}

provider::~provider() = default;

const details::application& provider::application() const { return impl_->application; }

// Gives null both when no context fits the place and when the fitting one has a rate sum of 0;
// later contexts are not tried then.
boost::shared_ptr<instance> provider::advertise(const std::string& place) {
  const auto context = impl_->application.find(place);
  if (!context) return {};
  const auto chosen = context->generate_ad();
  if (!chosen) return {};
  return boost::shared_ptr<instance>(new instance_impl(*chosen));
}

// Every context gets the same seed, which makes the following draws repeatable.
void provider::seed(std::uint32_t value) {
  for (const auto& context : impl_->application.contexts) context->engine.seed(static_cast<std::int32_t>(value));
}

provider::fetch::~fetch() { cancel_and_join(); }

// Does nothing on a second call, since the thread is no longer joinable after the join. It must
// not be called from the callback, which runs on the very thread being joined.
void provider::fetch::cancel_and_join() {
  if (!thread_.joinable()) return;
  // Waits for the stop callbacks (they cancel the download), then for the thread.
  stop_.request_stop(stop_source::clock::duration::zero());
  thread_.join();
}

std::unique_ptr<provider::fetch> provider::get_async(const http::HttpApplicationContext& ctx, const std::string& url,
                                                     const audience& who, callback_type callback) {
  std::unique_ptr<fetch> running(new fetch());
  // The lambda captures its arguments by value and takes a stop token, not the fetch itself, so
  // the caller's references need not outlive this call. Dropping the returned fetch cancels the
  // download and waits for the thread.
  running->thread_ = std::thread([ctx = http::HttpApplicationContext(ctx), url, who, callback = std::move(callback),
                                  stop = running->stop_.get_token()] {
    auto report = [&](State state, boost::shared_ptr<provider> result) {
      if (callback) callback(state, std::move(result));
    };
    std::string document;
    try {
      http::HttpDownloaderHelper download(ctx);
      download.stopToken(stop);
      download.maxContentSize(feedDocumentMaxBytes);
      if (!download.DownloadPage(url, false)) {
        // The size limit is the one download failure logged here, in the manner of the
        // constructor's refusals; the callback sees the same DownloadFailed for all of them.
        if (download.GetLastError() == boost::system::error_code(boost::beast::http::error::body_limit))
          Log2::write_impl(log::error, logChannel,
                           "advertisement feed refused: larger than " + std::to_string(feedDocumentMaxBytes) + " bytes");
        return report(DownloadFailed, {});
      }
      document = std::move(download).GetResponse().content;
    } catch (const std::exception&) {
      return report(DownloadFailed, {});
    }
    boost::shared_ptr<provider> result;
    try {
      // The constructor throws for unreadable, refused and unparsable documents alike; all become
      // ParseFailed, so no exception leaves the thread from here.
      result.reset(new provider(document, who));
    } catch (...) {
      return report(ParseFailed, {});
    }
    report(Ready, std::move(result));
  });
  return running;
}

}  // namespace velmora::advertisement
