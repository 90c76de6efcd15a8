Probe.report("ran", window.currentSource);
