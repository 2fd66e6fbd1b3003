/*
 * Finds out which user owns the other end of a local TCP connection. CheckPeer reads both
 * addresses of the accepted socket and swaps them, LookUpSocket converts them to IPv4 and IPv6
 * forms and has Ask query the kernel over netlink, and JudgeSocket turns the resulting record into
 * a verdict. Whatever cannot be determined ends as Unknown with a reason in *why, not as Allowed.
 */
#include "peeruser.h"

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace zdproxy {

namespace {

// One end of a connection in the form the lookup takes: the family it is asked under, the
// address (4 or 16 bytes, network order) and the port in network order.
struct End {
  int family = 0;
  unsigned char address[16] = {};
  uint16_t port = 0;
};

// An address in its IPv6 form, an IPv4 one as ::ffff:a.b.c.d, to compare the two families.
std::array<unsigned char, 16> AsMapped(int family, const void* address) {
  std::array<unsigned char, 16> out{};
  if (family == AF_INET) {
    out[10] = out[11] = 0xFF;
    std::memcpy(out.data() + 12, address, 4);
  } else {
    std::memcpy(out.data(), address, 16);
  }
  return out;
}

// IPv4 and IPv4-mapped IPv6 both as IPv4; false for anything but an internet address.
bool AsIpv4(const sockaddr_storage& s, End* out) {
  if (s.ss_family == AF_INET) {
    const auto& a = reinterpret_cast<const sockaddr_in&>(s);
    out->family = AF_INET;
    std::memcpy(out->address, &a.sin_addr, 4);
    out->port = a.sin_port;
    return true;
  }
  if (s.ss_family == AF_INET6) {
    const auto& a = reinterpret_cast<const sockaddr_in6&>(s);
    // A genuine IPv6 address has no IPv4 form, so such a connection is looked up under IPv6 only.
    if (!IN6_IS_ADDR_V4MAPPED(&a.sin6_addr)) return false;
    out->family = AF_INET;
    std::memcpy(out->address, a.sin6_addr.s6_addr + 12, 4);
    out->port = a.sin6_port;
    return true;
  }
  return false;
}

// Takes both families, turning IPv4 into its mapped form. An IPv4 connection therefore passes this
// and AsIpv4, and can be asked about under either family.
bool AsIpv6(const sockaddr_storage& s, End* out) {
  if (s.ss_family == AF_INET6) {
    const auto& a = reinterpret_cast<const sockaddr_in6&>(s);
    out->family = AF_INET6;
    std::memcpy(out->address, &a.sin6_addr, 16);
    out->port = a.sin6_port;
    return true;
  }
  End v4;
  if (!AsIpv4(s, &v4)) return false;
  out->family = AF_INET6;
  std::array<unsigned char, 16> mapped = AsMapped(AF_INET, v4.address);
  std::memcpy(out->address, mapped.data(), 16);
  out->port = v4.port;
  return true;
}

// NotListed means the kernel answered but has no such socket, so another family is worth trying.
// Failed means the question itself went wrong, with the reason in *why.
enum class Answer { Found, NotListed, Failed };

// One exact lookup through the kernel's socket diagnostics.
Answer Ask(const End& local, const End& remote, SocketRecord* found, std::string* why) {
  int nl = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
  if (nl < 0) {
    *why = std::string("socket diagnostics: ") + std::strerror(errno);
    return Answer::Failed;
  }
  timeval wait{5, 0};  // the kernel answers at once; never hang the gateway on it
  ::setsockopt(nl, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);

  struct {
    nlmsghdr header;
    inet_diag_req_v2 request;
  } message{};
  message.header.nlmsg_len = sizeof message;
  message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  message.header.nlmsg_flags = NLM_F_REQUEST;  // one socket, not a dump
  message.header.nlmsg_seq = 1;
  inet_diag_req_v2& r = message.request;
  r.sdiag_family = static_cast<uint8_t>(local.family);
  r.sdiag_protocol = IPPROTO_TCP;
  // All states are accepted, so a closing socket can still be found and JudgeSocket can name its
  // state in the reason.
  r.idiag_states = ~0u;
  r.id.idiag_sport = local.port;
  r.id.idiag_dport = remote.port;
  // Ports and addresses are copied as they stand, because End and the request both use network
  // order. IPv4 fills only the first 4 bytes; the rest stay zero from the initialization.
  std::size_t bytes = local.family == AF_INET ? 4 : 16;
  std::memcpy(r.id.idiag_src, local.address, bytes);
  std::memcpy(r.id.idiag_dst, remote.address, bytes);
  // The cookie would identify one particular socket; this value tells the kernel not to check it,
  // as only addresses and ports are known here.
  r.id.idiag_cookie[0] = r.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;

  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  ssize_t sent;
  do sent = ::sendto(nl, &message, sizeof message, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel);
  while (sent < 0 && errno == EINTR);
  if (sent != static_cast<ssize_t>(sizeof message)) {
    *why = std::string("socket diagnostics: ") + std::strerror(errno);
    ::close(nl);
    return Answer::Failed;
  }
  alignas(nlmsghdr) char buffer[8192];
  ssize_t n;
  do n = ::recv(nl, buffer, sizeof buffer, 0); while (n < 0 && errno == EINTR);
  // Saved before close(), which may overwrite errno.
  int error = errno;
  ::close(nl);
  if (n < 0) {
    *why = std::string("socket diagnostics: ") + std::strerror(error);
    return Answer::Failed;
  }
  auto left = static_cast<unsigned int>(n);
  for (auto* h = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(h, left); h = NLMSG_NEXT(h, left)) {
    if (h->nlmsg_type == NLMSG_ERROR) {
      // Netlink reports errors as negative errno values, so the sign is turned before comparing.
      int code = -reinterpret_cast<nlmsgerr*>(NLMSG_DATA(h))->error;
      if (code == ENOENT) return Answer::NotListed;
      *why = std::string("socket diagnostics: ") + std::strerror(code);
      return Answer::Failed;
    }
    if (h->nlmsg_type != SOCK_DIAG_BY_FAMILY || h->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg))) continue;
    const auto* m = reinterpret_cast<const inet_diag_msg*>(NLMSG_DATA(h));
    // The answer must be the very connection asked about.
    if (m->id.idiag_sport != local.port || m->id.idiag_dport != remote.port) continue;
    // Both sides are compared in mapped form because the answer's family may differ from the one
    // asked under.
    if (AsMapped(m->idiag_family, m->id.idiag_src) != AsMapped(local.family, local.address) ||
        AsMapped(m->idiag_family, m->id.idiag_dst) != AsMapped(remote.family, remote.address))
      continue;
    found->state = m->idiag_state;
    found->uid = m->idiag_uid;
    found->inode = m->idiag_inode;
    return Answer::Found;
  }
  return Answer::NotListed;
}

}  // namespace

// The table is indexed by the kernel's state numbers, so its order must not change: 1 gives ESTAB,
// 6 gives TIME-WAIT. Values outside 1 to 11 are printed as numbers, such as "state 12".
std::string TcpStateName(int state) {
  static const char* const kNames[] = {"UNKNOWN",    "ESTAB",     "SYN-SENT",   "SYN-RECV",
                                       "FIN-WAIT-1", "FIN-WAIT-2", "TIME-WAIT", "UNCONN",
                                       "CLOSE-WAIT", "LAST-ACK",  "LISTEN",     "CLOSING"};
  if (state > 0 && state < static_cast<int>(sizeof kNames / sizeof kNames[0])) return kNames[state];
  return "state " + std::to_string(state);
}

PeerVerdict JudgeSocket(const SocketRecord& socket, uid_t own, std::string* why) {
  if (socket.state != TCP_ESTABLISHED) {
    *why = "its socket is " + TcpStateName(socket.state) + ", not an open connection";
    return PeerVerdict::Unknown;
  }
  // This must precede the uid test: a socket no program holds is reported with uid 0 and would
  // otherwise pass as root's.
  if (socket.inode == 0) {
    *why = "no program holds its socket";
    return PeerVerdict::Unknown;
  }
  if (socket.uid == own || socket.uid == 0) return PeerVerdict::Allowed;
  *why = "uid " + std::to_string(socket.uid);
  return PeerVerdict::OtherUser;
}

bool LookUpSocket(const sockaddr_storage& local, const sockaddr_storage& remote, SocketRecord* found,
                  std::string* why) {
  // An IPv4 connection's end may be an IPv6 socket holding it as ::ffff:a.b.c.d: ask both ways.
  End l4, r4, l6, r6;
  bool v4 = AsIpv4(local, &l4) && AsIpv4(remote, &r4);
  bool v6 = AsIpv6(local, &l6) && AsIpv6(remote, &r6);
  if (!v4 && !v6) {
    *why = "not a TCP connection";
    return false;
  }
  if (v4) {
    Answer a = Ask(l4, r4, found, why);
    // A found socket or a failed query settles the matter; only NotListed goes on to the IPv6
    // question.
    if (a != Answer::NotListed) return a == Answer::Found;
  }
  if (v6) {
    Answer a = Ask(l6, r6, found, why);
    if (a != Answer::NotListed) return a == Answer::Found;
  }
  *why = "its socket is not listed";
  return false;
}

PeerVerdict CheckPeer(int fd, uid_t own, uid_t* uid, std::string* why) {
  sockaddr_storage here{}, there{};
  socklen_t hereLen = sizeof here, thereLen = sizeof there;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&here), &hereLen) != 0 ||
      ::getpeername(fd, reinterpret_cast<sockaddr*>(&there), &thereLen) != 0) {
    *why = std::strerror(errno);
    return PeerVerdict::Unknown;
  }
  // The peer's socket: its own end is our remote one.
  SocketRecord peer;
  // With the gateway on port 2323 and the client on port 40000, the lookup asks for the socket
  // whose own port is 40000 and whose remote port is 2323. Unswapped, it would describe the
  // gateway's own socket. *uid is left untouched when nothing is found.
  if (!LookUpSocket(there, here, &peer, why)) return PeerVerdict::Unknown;
  *uid = peer.uid;
  return JudgeSocket(peer, own, why);
}

}  // namespace zdproxy
