# A cross build still packs the page assets on the build machine: this sub-build makes the packer
# with the build machine's compiler and libbrotli, from the same sources.
include(ExternalProject)
set(brimlake_host_tools_dir ${CMAKE_BINARY_DIR}/host-tools)
set(BRIMLAKE_HOST_PACK_ASSETS ${brimlake_host_tools_dir}/tools/brimlake_pack_assets)
ExternalProject_Add(brimlake_host_tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${brimlake_host_tools_dir}
  CMAKE_GENERATOR ${CMAKE_GENERATOR}
  CMAKE_ARGS -DBRIMLAKE_HOST_TOOLS_ONLY=ON -DCMAKE_BUILD_TYPE=Release
             -DBRIMLAKE_WERROR=${BRIMLAKE_WERROR}
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${brimlake_host_tools_dir} --target brimlake_pack_assets
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${BRIMLAKE_HOST_PACK_ASSETS}
  INSTALL_COMMAND "")
