#include "scrape_cache.h"

ScrapeCache::ScrapeCache(Render render, std::chrono::milliseconds shareFor, SteadyClock now)
    : render_(std::move(render)), shareFor_(shareFor), now_(std::move(now))
{
}

std::string ScrapeCache::Text()
{
    const std::lock_guard lock(mutex_);
    if (!rendered_ || now_() - renderedAt_ >= shareFor_) {
        text_ = render_();
        renderedAt_ = now_();
        rendered_ = true;
    }
    return text_;
}
