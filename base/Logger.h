// A per-object logger for Qt-side classes: a fixed channel from the tag type and the owning
// class's short name as the class label. ThreadSafe selects the logger whose attributes are
// guarded by a read/write lock.
//
//   struct FeedbackChannel { static constexpr const char* name = Base::LogChannel::feedback; };
//   class Analytics : public QObject, Base::Logger<FeedbackChannel, Analytics> { ... };
#pragma once

#include "velmora/core/format.h"
#include "velmora/core/logger.h"

#include <boost/core/demangle.hpp>

#include <string>
#include <type_traits>
#include <typeinfo>

namespace Base {

// The channel names of the Qt layers' loggers; each layer defines its tag type with one of them.
// They are also the names the "log" option selects ("Feedback=d").
namespace LogChannel {
inline constexpr const char* softwareUpdate = "SoftwareUpdate";
inline constexpr const char* recommendation = "Recommendation";
inline constexpr const char* notification = "app_Zelto";
inline constexpr const char* feedback = "Feedback";
inline constexpr const char* gui = "app_Gui";
}  // namespace LogChannel

template <typename ChannelTag, typename Owner, bool Reserved = false, bool ThreadSafe = false>
class Logger : public velmora::logger_t<ThreadSafe> {
public:
    explicit Logger(std::integral_constant<bool, false> = {})
        : velmora::logger_t<ThreadSafe>(std::string(ChannelTag::name)) {
        this->template addAttribute<std::string>(velmora::log::names::class_,
                                                 velmora::aux::class_name(boost::core::demangle(typeid(Owner).name())));
    }
};

}  // namespace Base
