// Host lines on tty devices (serial ports, USB adapters, ptys). Raw byte processing while
// held; speed and format as found until the UART is programmed; HUPCL off while held, so
// that giving the port back does not hang up the call.
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "fdline.h"

namespace lineplat {
namespace {

struct Rate {
  speed_t code;
  unsigned long bps;
};
const Rate kRates[] = {{B50, 50},       {B75, 75},       {B110, 110},     {B134, 134},
                       {B150, 150},     {B200, 200},     {B300, 300},     {B600, 600},
                       {B1200, 1200},   {B1800, 1800},   {B2400, 2400},   {B4800, 4800},
                       {B9600, 9600},   {B19200, 19200}, {B38400, 38400}, {B57600, 57600},
                       {B115200, 115200}};

unsigned long BpsOf(speed_t code) {
  for (const Rate& r : kRates)
    if (r.code == code) return r.bps;
  return 0;
}

// The standard rate within 3% of what the divisor gives, or B0 when there is none.
speed_t CodeOf(uint16_t divisor) {
  if (divisor == 0) return B0;
  double bps = 115200.0 / divisor;
  for (const Rate& r : kRates)
    if (std::abs(bps - static_cast<double>(r.bps)) <= 0.03 * static_cast<double>(r.bps)) return r.code;
  return B0;
}

class TtyLine : public FdLine {
 public:
  TtyLine(int fd, const struct termios& found) : FdLine(fd, false), found_(found) {}

  ~TtyLine() override {
    // Back as found, except that a speed or format the driver programmed stays, as the
    // UART keeps its divisor and line control when a DOS program ends.
    struct termios now{};
    struct termios back = found_;
    if (tcgetattr(fd_, &now) == 0) {
      const tcflag_t format = CSIZE | PARENB | PARODD | CSTOPB | CMSPAR;
      back.c_cflag = (back.c_cflag & ~format) | (now.c_cflag & format);
      cfsetispeed(&back, cfgetispeed(&now));
      cfsetospeed(&back, cfgetospeed(&now));
    }
    tcsetattr(fd_, TCSANOW, &back);
  }

  bool GetFormat(LineFormat& format) override {
    struct termios t{};
    if (tcgetattr(fd_, &t) != 0) return false;
    unsigned long bps = BpsOf(cfgetospeed(&t));
    format.divisor = bps ? static_cast<uint16_t>(115200 / bps) : 48;
    uint8_t lcr = 0;
    switch (t.c_cflag & CSIZE) {
      case CS5: lcr = 0; break;
      case CS6: lcr = 1; break;
      case CS7: lcr = 2; break;
      default: lcr = 3; break;
    }
    if (t.c_cflag & CSTOPB) lcr |= 0x04;
    if (t.c_cflag & PARENB) {
      lcr |= 0x08;
      if (!(t.c_cflag & PARODD)) lcr |= 0x10;
      if (t.c_cflag & CMSPAR) lcr |= 0x20;
    }
    format.lcr = lcr;
    return true;
  }

  void SetFormat(const LineFormat& format) override {
    struct termios t{};
    if (tcgetattr(fd_, &t) != 0) return;
    static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CMSPAR);
    t.c_cflag |= sizes[format.lcr & 3];
    if (format.lcr & 0x04) t.c_cflag |= CSTOPB;
    if (format.lcr & 0x08) {
      t.c_cflag |= PARENB;
      if (!(format.lcr & 0x10)) t.c_cflag |= PARODD;
      if (format.lcr & 0x20) t.c_cflag |= CMSPAR;
    }
    speed_t code = CodeOf(format.divisor);
    if (code != B0) {  // a rate the host has no name for keeps the current speed
      cfsetispeed(&t, code);
      cfsetospeed(&t, code);
    }
    tcsetattr(fd_, TCSADRAIN, &t);
  }

  void SetBreak(bool on) override { ioctl(fd_, on ? TIOCSBRK : TIOCCBRK); }

  bool GetModemLines(bool& dtr, bool& rts) override {
    int bits = 0;
    if (ioctl(fd_, TIOCMGET, &bits) != 0) return false;
    dtr = bits & TIOCM_DTR;
    rts = bits & TIOCM_RTS;
    return true;
  }

  void SetModemLines(bool dtr, bool rts) override {
    int bits = 0;
    if (ioctl(fd_, TIOCMGET, &bits) != 0) return;  // a pty has no modem lines
    bits = (bits & ~(TIOCM_DTR | TIOCM_RTS)) | (dtr ? TIOCM_DTR : 0) | (rts ? TIOCM_RTS : 0);
    ioctl(fd_, TIOCMSET, &bits);
  }

  uint8_t ModemStatus() override {
    int bits = 0;
    if (ioctl(fd_, TIOCMGET, &bits) != 0) return FdLine::ModemStatus();  // a pty: up until hung up
    return static_cast<uint8_t>((bits & TIOCM_CTS ? kCts : 0) | (bits & TIOCM_DSR ? kDsr : 0) |
                                (bits & TIOCM_RNG ? kRi : 0) | (bits & TIOCM_CAR ? kDcd : 0));
  }

 private:
  struct termios found_;
};

}  // namespace

std::unique_ptr<HostLine> OpenTtyLine(int fd, std::string* error) {
  struct termios found{};
  if (tcgetattr(fd, &found) != 0) {
    if (error) *error = std::string("tcgetattr: ") + std::strerror(errno);
    close(fd);
    return nullptr;
  }
  struct termios raw = found;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                        ICRNL | IXON | IXOFF | IXANY | IUCLC | IMAXBEL);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag |= CREAD | CLOCAL;
  raw.c_cflag &= ~static_cast<tcflag_t>(HUPCL);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(fd, TCSANOW, &raw) != 0) {
    if (error) *error = std::string("tcsetattr: ") + std::strerror(errno);
    close(fd);
    return nullptr;
  }
  return std::make_unique<TtyLine>(fd, found);
}

}  // namespace lineplat
