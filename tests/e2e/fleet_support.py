"""What the Python end-to-end tests share: free ports, waiting with a deadline, and the programs
they start, each of which is ended when the test ends."""
import os
import signal
import socket
import shutil
import subprocess
import tempfile
import time

SKIPPED = 77  # the exit status CTest reads as a skipped test


def free_port():
    """A TCP port on the loopback that nobody listens on right now."""
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def start_on_free_port(programs, name, arguments_for, ready, env=None, timeout=10.0):
    """Starts a server on a free port, and again on another while it loses its port to another
    program (three tries): the program and its port. arguments_for(port) gives its command line,
    ready(port, program) says when it serves."""
    for attempt in range(3):
        port = free_port()
        program = programs.start(f"{name}{attempt}", arguments_for(port), env)
        wait_until(lambda: not program.running() or ready(port, program), name, timeout)
        if program.running():
            return program, port
    raise AssertionError(f"{name} did not start\n{programs.logs()}")


def wait_until(condition, what, timeout=10.0):
    """condition()'s first true value, asked every 50 ms; fails the test after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"no {what} after {timeout} s")
        time.sleep(0.05)


def accepts(path, kind=socket.SOCK_SEQPACKET):
    """Whether a Unix socket of that kind takes a connection at path right now."""
    with socket.socket(socket.AF_UNIX, kind) as probe:
        try:
            probe.connect(path)
            return True
        except OSError:
            return False


def environment(**changes):
    """This process's environment with changes; a value of None removes the variable."""
    env = dict(os.environ)
    for name, value in changes.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = str(value)
    return env


def run(arguments, env=None, timeout=20):
    """Runs a program to its end: its exit status and output as text."""
    return subprocess.run(arguments, env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                          timeout=timeout)


class Program:
    """A program left running, its standard output and error in one file."""

    def __init__(self, name, arguments, env, directory):
        self.name = name
        self.log = os.path.join(directory, f"{name}.log")
        with open(self.log, "wb") as output:
            self.process = subprocess.Popen(arguments, env=env, stdin=subprocess.DEVNULL, stdout=output,
                                            stderr=subprocess.STDOUT)

    def running(self):
        return self.process.poll() is None

    def output(self):
        with open(self.log, encoding="utf-8", errors="replace") as text:
            return text.read()

    def stop(self, sig=signal.SIGTERM, timeout=5.0):
        """Ends it with sig (SIGKILL after timeout seconds); its exit status."""
        if self.running():
            self.process.send_signal(sig)
            try:
                self.process.wait(timeout)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        return self.process.returncode


class Programs:
    """The programs of one test, ended in the reverse order of their start when the with-block
    ends, however it ends."""

    def __init__(self, directory):
        self.directory = directory
        self.started = []

    def start(self, name, arguments, env=None):
        program = Program(name, arguments, env, self.directory)
        self.started.append(program)
        return program

    def __enter__(self):
        return self

    def __exit__(self, *failure):
        for program in reversed(self.started):
            program.stop()
        return False

    def logs(self):
        """Every program's output, for the message of a failed test."""
        return "\n".join(f"--- {p.name} (exit {p.process.poll()}):\n{p.output()}" for p in self.started)


def class_scratch(test_class, prefix):
    """A directory and the programs of a test class, both gone when the class's tests are done.
    It is in /tmp under a short name, since socket paths must fit 108 bytes."""
    directory = tempfile.mkdtemp(prefix=prefix, dir="/tmp")
    test_class.addClassCleanup(shutil.rmtree, directory, ignore_errors=True)
    programs = Programs(directory)
    test_class.addClassCleanup(programs.__exit__, None, None, None)
    return directory, programs
