# Sourced by scripts that serve a folder on loopback with a real nginx of their own.
#   nginx_start ROOT DIR [PORT]   serves ROOT on a free 127.0.0.1 port (PORT when it is free), with
#                          its config, logs and pid in DIR; sets NGINX_PORT and NGINX_PID. The
#                          caller stops it with nginx_stop (put it in an EXIT trap so Ctrl-C never
#                          leaves it running).
NGINX_PID=""
NGINX_PORT=""

nginx_port_taken() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

nginx_start() {
  local root=$1 dir=$2 wanted=${3:-} attempt port
  mkdir -p "$dir"
  for attempt in 1 2 3 4 5 6 7 8 9 10; do
    port=$((20000 + RANDOM % 40000))
    [ "$attempt" -eq 1 ] && [ -n "$wanted" ] && port=$wanted
    nginx_port_taken "$port" && continue
    {
      [ "$(id -u)" -eq 0 ] && echo "user root;"
      cat <<CONF
worker_processes 2;
error_log $dir/error.log;
pid $dir/nginx.pid;
events { worker_connections 1024; }
http {
  access_log off;
  client_body_temp_path $dir/body;
  proxy_temp_path $dir/proxy;
  fastcgi_temp_path $dir/fastcgi;
  uwsgi_temp_path $dir/uwsgi;
  scgi_temp_path $dir/scgi;
  default_type application/octet-stream;
  sendfile on;
  tcp_nopush on;
  server {
    listen 127.0.0.1:$port;
    root $root;
  }
}
CONF
    } >"$dir/nginx.conf"
    /usr/sbin/nginx -p "$dir" -e "$dir/error.log" -c "$dir/nginx.conf" -g "daemon off;" &
    NGINX_PID=$!
    local tries
    for tries in $(seq 1 100); do
      if nginx_port_taken "$port"; then
        NGINX_PORT=$port
        return 0
      fi
      kill -0 "$NGINX_PID" 2>/dev/null || break
      sleep 0.05
    done
    nginx_stop
  done
  echo "nginx did not start; see $dir/error.log" >&2
  return 1
}

nginx_stop() {
  if [ -n "$NGINX_PID" ]; then
    kill "$NGINX_PID" 2>/dev/null || true
    wait "$NGINX_PID" 2>/dev/null || true
    NGINX_PID=""
  fi
}
