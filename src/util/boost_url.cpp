// Boost.URL in header-only mode: its implementation is compiled once, here.
#include <boost/url/src.hpp>
