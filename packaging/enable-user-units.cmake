# Run by CPack once the package's files are staged: the Debian package
# turns the engine's socket on for every user's session, as a symbolic
# link in sockets.target.wants (no maintainer script needed). A source
# install leaves that to `systemctl --user enable --now formsnare.socket`.
file(GLOB_RECURSE sockets "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/lib/systemd/user/formsnare.socket")
foreach(socket ${sockets})
  get_filename_component(units "${socket}" DIRECTORY)
  file(MAKE_DIRECTORY "${units}/sockets.target.wants")
  file(CREATE_LINK ../formsnare.socket "${units}/sockets.target.wants/formsnare.socket" SYMBOLIC)
endforeach()
