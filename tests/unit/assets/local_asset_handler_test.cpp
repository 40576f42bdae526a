#include "assets/local_asset_handler.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "assets/asset_lookup.hpp"
#include "assets/window_origin.hpp"
#include "support/test_asset_table.hpp"

namespace brimlake::assets {
namespace {

using testing::TestAssetTable;

constexpr std::string_view kLocalOrigin = "brimlake://localhost";
constexpr std::string_view kPageOrigin = "https://app.example";

std::string redirect_page() { return lookup_asset(compiled_in_assets(), "/index.html").value(); }

struct Served {
  std::string_view url;
  std::string_view content_type;
};

TEST(LocalAssetHandler, EveryPathLandsOnTheRedirectPage) {
  const Served cases[] = {
      {"brimlake://localhost", "text/html"},
      {"brimlake://localhost/", "text/html"},
      {"brimlake://localhost?x=1", "text/html"},
      {"brimlake://localhost/index", "text/html"},
      {"brimlake://localhost/index/", "text/html"},
      {"brimlake://localhost/%69ndex.html", "text/html"},
      {"brimlake://localhost/index.html?x=1#top", "text/html"},
      {"brimlake://localhost/anything/else", "text/html"},
      {"brimlake://localhost/favicon.ico", "text/html"},   // the doctype beats the extension
      {"brimlake://localhost/logo.svg", "image/svg+xml"},  // .svg skips the sniffer
      {"brimlake://localhost/logo.svg#x", "image/svg+xml"},
      {"brimlake://localhost/a/../index.html", "text/html"},  // ".." is not resolved: fallback
      {"https://elsewhere.example/logo.svg", "text/html"},    // not under the local origin
  };
  const std::string page = redirect_page();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const auto response =
        answer_local_asset(compiled_in_assets(), kLocalOrigin, c.url, kPageOrigin);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, page);
    EXPECT_EQ(response.header("Content-Type"), c.content_type);
    EXPECT_EQ(response.header("Access-Control-Allow-Origin"), kPageOrigin);
    EXPECT_EQ(response.headers.size(), 2U);  // no policy or extra headers are configured
  }
}

TEST(LocalAssetHandler, AllowsTheMainWindowsRemoteOriginNotTheLocalOne) {
  const auto origin = window_origin(BRIMLAKE_REMOTE_URL, LocalOriginForm::SchemeLocalhost);
  const auto response =
      answer_local_asset(compiled_in_assets(), kLocalOrigin, "brimlake://localhost/", origin);
  EXPECT_EQ(response.header("Access-Control-Allow-Origin"), origin);
  EXPECT_NE(origin, kLocalOrigin);
  EXPECT_FALSE(origin.ends_with('/'));
}

TEST(LocalAssetHandler, LocalOriginIsAParameter) {
  constexpr std::string_view windows_origin = "http://brimlake.localhost";
  const auto svg = answer_local_asset(compiled_in_assets(), windows_origin,
                                      "http://brimlake.localhost/logo.svg", kPageOrigin);
  EXPECT_EQ(svg.header("Content-Type"), "image/svg+xml");
  // The Linux form is outside that origin, so its path is ignored.
  const auto other = answer_local_asset(compiled_in_assets(), windows_origin,
                                        "brimlake://localhost/logo.svg", kPageOrigin);
  EXPECT_EQ(other.header("Content-Type"), "text/html");
  EXPECT_EQ(other.body, svg.body);
}

TEST(LocalAssetHandler, TriesThePathThenPageThenFolderIndexThenTheIndexPage) {
  const std::vector<std::pair<std::string, std::string>> candidates = {
      {"/docs", "plain docs"},
      {"/docs.html", "docs page"},
      {"/docs/index.html", "docs index"},
      {"/index.html", "site index"},
  };
  // Dropping the candidates from the front one by one shows which one each request resolves to.
  for (std::size_t first = 0; first < candidates.size(); ++first) {
    TestAssetTable assets;
    for (std::size_t i = first; i < candidates.size(); ++i) {
      assets.add(candidates[i].first, candidates[i].second);
    }
    for (const auto* url : {"brimlake://localhost/docs", "brimlake://localhost/docs/",
                            "brimlake://localhost/%64ocs?q#f"}) {
      SCOPED_TRACE(std::string(url) + " without the first " + std::to_string(first));
      const auto response = answer_local_asset(assets.table(), kLocalOrigin, url, kPageOrigin);
      EXPECT_EQ(response.status, 200);
      EXPECT_EQ(response.body, candidates[first].second);
    }
  }
}

TEST(LocalAssetHandler, CandidateThatFailsToDecodeIsSkipped) {
  TestAssetTable assets;
  assets.add_stored("/docs", "corrupt").add("/docs.html", "docs page");
  const auto response =
      answer_local_asset(assets.table(), kLocalOrigin, "brimlake://localhost/docs", kPageOrigin);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "docs page");
}

TEST(LocalAssetHandler, ContentTypeFollowsTheRequestedPathNotTheResolvedKey) {
  TestAssetTable assets;
  assets.add("/index.html", "plain words");
  const auto json = answer_local_asset(assets.table(), kLocalOrigin,
                                       "brimlake://localhost/data.json", kPageOrigin);
  EXPECT_EQ(json.body, "plain words");
  EXPECT_EQ(json.header("Content-Type"), "application/json");
}

TEST(LocalAssetHandler, PagesAreServedAsUtf8WithReplacementOtherAssetsByteForByte) {
  const std::string latin1 = "caf\xE9";
  TestAssetTable assets;
  assets.add("/page.html", latin1).add("/data.bin", latin1);
  const auto page =
      answer_local_asset(assets.table(), kLocalOrigin, "brimlake://localhost/page", kPageOrigin);
  EXPECT_EQ(page.body, "caf\xEF\xBF\xBD");
  EXPECT_EQ(page.header("Content-Type"), "text/html");
  const auto data = answer_local_asset(assets.table(), kLocalOrigin,
                                       "brimlake://localhost/data.bin", kPageOrigin);
  EXPECT_EQ(data.body, latin1);
  EXPECT_EQ(data.header("Content-Type"), "application/octet-stream");
}

TEST(LocalAssetHandler, AnswersStatus500WhenNoCandidateDecodes) {
  TestAssetTable corrupt;
  corrupt.add_stored("/index.html", "definitely not brotli");
  const TestAssetTable empty;
  struct Case {
    std::string_view url;
    std::string_view body;
  };
  const Case cases[] = {
      {"brimlake://localhost", "asset not found: index.html"},
      {"brimlake://localhost/", "asset not found: index.html"},
      {"brimlake://localhost/missing/?x", "asset not found: missing"},
      {"brimlake://localhost/a/../b.css", "asset not found: a/../b.css"},
      {"brimlake://localhost/%C3%A9t%E9", "asset not found: \xC3\xA9t\xEF\xBF\xBD"},
  };
  for (const auto* table : {&corrupt.table(), &empty.table()}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.url);
      const auto response = answer_local_asset(*table, kLocalOrigin, c.url, kPageOrigin);
      EXPECT_EQ(response.status, 500);
      EXPECT_EQ(response.body, c.body);
      EXPECT_EQ(response.header("Content-Type"), "text/plain");
      EXPECT_EQ(response.header("Access-Control-Allow-Origin"), kPageOrigin);
    }
  }
}

}  // namespace
}  // namespace brimlake::assets
