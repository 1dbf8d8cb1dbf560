#!/usr/bin/env python3
"""A Tarvik server on another machine, reached through ssh: a private sshd on the loopback with
a key of its own, the "remote" server and its relay in one pipe root, the forwarding ssh, the
local relay and tarvikctl in another.

What ssh forwards of a Unix socket is a byte stream: the socket that ssh -L binds is a stream
socket, and sshd connects to the far socket as one. The command pipe keeps message boundaries
(SEQPACKET), so it cannot be forwarded as it is; tarvikrelay carries it across at both ends.

Usage: ssh_forwarding_test.py TARVIKSIM TARVIKCTL TARVIKRELAY
Exit status 77 (skipped) when sshd, ssh or ssh-keygen is not installed.
"""
import errno
import os
import pwd
import shutil
import socket
import stat
import struct
import sys
import unittest

from fleet_support import SKIPPED, accepts, class_scratch, environment, run, start_on_free_port, wait_until

TARVIKSIM, TARVIKCTL, TARVIKRELAY = sys.argv[1:4]
del sys.argv[1:4]
SSHD = shutil.which("sshd", path=os.environ.get("PATH", "") + ":/usr/sbin:/sbin")
SSH = shutil.which("ssh")
SSH_KEYGEN = shutil.which("ssh-keygen")


class ThroughSsh(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir, cls.programs = class_scratch(cls, "tarvik-ssh-")
        d = cls.path
        for name in ("remote-pipe", "remote-relay", "local-pipe", "local-relay"):
            os.mkdir(d(name), 0o700)
        cls.remote_env = environment(TARVIK_PIPE_DIR=d("remote-pipe"))
        cls.local_env = environment(TARVIK_PIPE_DIR=d("local-pipe"))
        cls.start_sshd()

        sim = cls.programs.start("tarviksim", [TARVIKSIM, "--dial-time", "300"], cls.remote_env)
        cls.remote_pipe = d("remote-pipe/TARVIK.CMD")
        wait_until(lambda: accepts(cls.remote_pipe) or not sim.running(), "tarviksim")
        cls.remote_stream = d("remote-relay/TARVIK.STREAM")
        remote = cls.programs.start("remote relay", [TARVIKRELAY, "remote", cls.remote_stream], cls.remote_env)
        wait_until(lambda: accepts(cls.remote_stream, socket.SOCK_STREAM) or not remote.running(), "remote relay")

        # The forwarded socket as the user sets it up, and the relay that serves it as the pipe.
        cls.forwarded = d("local-relay/berlin.stream")
        cls.forward(cls.forwarded, cls.remote_stream, "ssh")
        cls.local_relay = cls.programs.start("local relay", [TARVIKRELAY, "local", cls.forwarded], cls.local_env)
        cls.local_pipe = d("local-pipe/TARVIK.CMD")
        wait_until(lambda: accepts(cls.local_pipe) or not cls.local_relay.running(), "local relay")
        for program in cls.programs.started:
            assert program.running(), cls.programs.logs()

    @classmethod
    def path(cls, name):
        return os.path.join(cls.dir, name)

    @classmethod
    def start_sshd(cls):
        d = cls.path
        assert run([SSH_KEYGEN, "-q", "-t", "ed25519", "-N", "", "-f", d("host_key")]).returncode == 0
        assert run([SSH_KEYGEN, "-q", "-t", "ed25519", "-N", "", "-f", d("user_key")]).returncode == 0
        shutil.copy(d("user_key.pub"), d("authorized_keys"))
        # sshd running as root keeps its unprivileged part in this directory; its service makes it.
        if os.geteuid() == 0 and not os.path.isdir("/run/sshd"):
            os.makedirs("/run/sshd", 0o755, exist_ok=True)
        cls.user = pwd.getpwuid(os.getuid()).pw_name

        def arguments_for(port):
            with open(d("sshd_config"), "w") as config:
                config.write("\n".join([
                    f"Port {port}", "ListenAddress 127.0.0.1", f"HostKey {d('host_key')}",
                    f"AuthorizedKeysFile {d('authorized_keys')}", "PidFile none", "UsePAM no",
                    "PermitRootLogin prohibit-password", "StrictModes no", "PasswordAuthentication no",
                    "KbdInteractiveAuthentication no", "AllowStreamLocalForwarding yes", f"AllowUsers {cls.user}",
                    ""]))
            return [SSHD, "-D", "-e", "-f", d("sshd_config")]

        cls.sshd, cls.port = start_on_free_port(cls.programs, "sshd", arguments_for,
                                                lambda port, sshd: "Server listening" in sshd.output())
        with open(d("host_key.pub")) as key, open(d("known_hosts"), "w") as known:
            known.write(f"[127.0.0.1]:{cls.port} {key.read()}")

    @classmethod
    def forward(cls, local, remote, name):
        """ssh -N -L local:remote, as the user starts it; once the local socket takes connections."""
        program = cls.programs.start(name, [
            SSH, "-F", "none", "-N", "-p", str(cls.port), "-i", cls.path("user_key"), "-o", "IdentitiesOnly=yes",
            "-o", "BatchMode=yes", "-o", f"UserKnownHostsFile={cls.path('known_hosts')}",
            "-o", "GlobalKnownHostsFile=/dev/null", "-o", "StrictHostKeyChecking=yes",
            "-o", "ExitOnForwardFailure=yes", "-o", "StreamLocalBindUnlink=yes",
            "-L", f"{local}:{remote}", f"{cls.user}@127.0.0.1"])
        wait_until(lambda: accepts(local, socket.SOCK_STREAM) or not program.running(), f"forwarding by {name}")
        assert program.running(), cls.programs.logs()
        return program

    def ctl(self, *arguments, env=None):
        return run([TARVIKCTL, *arguments], env or self.local_env)

    def test_the_pipe_forwarded_as_it_is_cannot_be_used(self):
        direct = self.path("local-relay/direct.stream")
        plain_ssh = self.forward(direct, self.remote_pipe, "plain ssh")
        # ssh's end is a stream socket: a pipe client cannot connect to it at all ...
        with socket.socket(socket.AF_UNIX, socket.SOCK_SEQPACKET) as client:
            with self.assertRaises(OSError) as refused:
                client.connect(direct)
            self.assertEqual(refused.exception.errno, errno.EPROTOTYPE)
        status = self.ctl("--pipe", direct, "status")
        self.assertEqual(status.returncode, 1, status.stdout)
        self.assertIn("a stream socket listens there", status.stderr)
        # ... and sshd's connect at the far end fails the same way. Who serves ssh's socket is
        # ssh itself, so the server check there could only ever see the user's own process.
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as client:
            client.connect(direct)
            credentials = client.getsockopt(socket.SOL_SOCKET, socket.SO_PEERCRED, struct.calcsize("3i"))
            self.assertEqual(struct.unpack("3i", credentials)[:2], (plain_ssh.process.pid, os.getuid()))
            client.settimeout(5)
            client.sendall(b"CHANNELSTATUS 0")
            try:
                self.assertEqual(client.recv(256), b"")
            except ConnectionResetError:
                pass
        wait_until(lambda: "Protocol wrong type for socket" in self.sshd.output(), "sshd's failed connect")

    def test_tarvikctl_works_through_the_relays(self):
        status = self.ctl("status")
        self.assertEqual(status.returncode, 0, status.stderr)
        self.assertIn("channel 1  R", status.stdout)
        connect = self.ctl("connect", "Zentrale")
        self.assertEqual(connect.returncode, 0, connect.stderr + self.programs.logs())
        self.assertIn("done", connect.stdout)
        wait_until(lambda: "G connected  Zentrale" in self.ctl("status", "0").stdout, "connected channel 0")
        # The socket path, as the monitor takes it with /PIPE:path, instead of TARVIK_PIPE_DIR.
        users = self.ctl("--pipe", self.local_pipe, "users", env=environment(TARVIK_PIPE_DIR=None))
        self.assertEqual(users.returncode, 0, users.stderr)
        self.assertIn("Filiale-Nord", users.stdout)
        disconnect = self.ctl("disconnect", "Zentrale")
        self.assertEqual(disconnect.returncode, 0, disconnect.stderr)

    def test_only_this_user_can_use_either_end(self):
        for socket_path in (self.local_pipe, self.forwarded, self.remote_stream):
            with self.subTest(socket_path):
                self.assertEqual(stat.S_IMODE(os.stat(socket_path).st_mode), 0o600)
        for directory in ("local-pipe", "local-relay", "remote-relay"):
            with self.subTest(directory):
                self.assertEqual(stat.S_IMODE(os.stat(self.path(directory)).st_mode), 0o700)


if __name__ == "__main__":
    missing = [name for name, found in (("sshd", SSHD), ("ssh", SSH), ("ssh-keygen", SSH_KEYGEN)) if not found]
    if missing:
        print(f"SKIPPED: {', '.join(missing)} not installed (Debian packages openssh-server, openssh-client; "
              "scripts/setup installs them)")
        sys.exit(SKIPPED)
    sys.exit(0 if unittest.main(verbosity=2, exit=False).result.wasSuccessful() else 1)
